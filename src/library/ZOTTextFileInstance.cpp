// The text-file objects and their object-modeler row.
#include "ZOTTextFileInstance.h"
#include "ZOTWibBuiltinObjects.h"

#include "ZOTIJubObjectAttributes.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTSystem.h"
#include "ZOTTie.h"

ZOT_DEFINE_CLASS(ZOTTextFileInstance, ZOTMetaClass::Implementation, ZOTWibInstanceAdapter::MetaObject(), "ZOTNull",
                 "ZOTFormulary")

ZOT_DEFINE_CREATE_TIE(ZOTIInstance, ZOTTextFileInstance, TIEZOTIInstance<ZOTTextFileInstance>)

ZOTTextFileInstance::ZOTTextFileInstance(const ZOTUnicodeString& path, std::FILE* handle)
    : path_(path), handle_(handle) {
  ZOTWibRegisterInstanceRow<ZOTTextFileInstance>(CreateTIEZOTIInstanceZOTTextFileInstance);
}

ZOTTextFileInstance::~ZOTTextFileInstance() { Close(); }

bool ZOTTextFileInstance::Close() {
  if (closed_) return false;
  closed_ = true;
  ZOTFClose(handle_);
  return true;
}

ZOTIType_var ZOTTextFileInstance::TypeInternal() { return ZOTWibBuiltinType("TextFile"); }

ZOTTextFileInstance* OpenTextFileFromArgument(const ZOTIJubParm_var& argument) {
  auto* file = ZOTDynamicCast<ZOTTextFileInstance>(ZOTWibObjectOfKind(argument, ZOTTextFileInstance::MetaObject()));
  return file && !file->IsClosed() ? file : nullptr;
}
