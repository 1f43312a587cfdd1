// The text-file objects and their object-modeler row.
#include "ZOTTextFileInstance.h"
#include "ZOTWibBuiltinObjects.h"

#include "ZOTIJubObjectAttributes.h"
#include "ZOTJubGlobalFunctions.h"
#include "ZOTJubRegistration.h"
#include "ZOTSystem.h"
#include "ZOTTie.h"

// The declared base is the publisher interface, as for every instance class of the library's
// registration table.
ZOT_DEFINE_CLASS(ZOTTextFileInstance, ZOTMetaClass::Implementation, ZOTInterfaceMetaObject<ZOTIParmPublisher>(),
                 "ZOTNull", "ZOTFormulary")

ZOT_DEFINE_CREATE_TIE(ZOTIInstance, ZOTTextFileInstance, TIEZOTIInstance<ZOTTextFileInstance>)

void ZOTJubRegisterTextFileInstanceRows() {
  ZOTJubRow<ZOTIInstance>(ZOTTextFileInstance::MetaObject(), CreateTIEZOTIInstanceZOTTextFileInstance,
                          ZOTFillDictionary::TIE);
}

// Opens nothing itself: path is only kept for Path(), and handle is the one that Close later gives
// to ZOTFClose.
ZOTTextFileInstance::ZOTTextFileInstance(const ZOTUnicodeString& path, std::FILE* handle)
    : path_(path), handle_(handle) {
  ZOTJubRegisterLibrary();
}

// Does nothing more when the program has already closed the file, because Close tests closed_
// first.
ZOTTextFileInstance::~ZOTTextFileInstance() { Close(); }

bool ZOTTextFileInstance::Close() {
  if (closed_) return false;
  // handle_ keeps its old value after closing, so this flag alone makes Handle() answer null and
  // stops a second ZOTFClose.
  closed_ = true;
  ZOTFClose(handle_);
  return true;
}

ZOTIType_var ZOTTextFileInstance::TypeInternal() { return ZOTWibBuiltinType("TextFile"); }

ZOTTextFileInstance* OpenTextFileFromArgument(const ZOTIJubParm_var& argument) {
  auto* file = ZOTDynamicCast<ZOTTextFileInstance>(ZOTWibObjectOfKind(argument, ZOTTextFileInstance::MetaObject()));
  // A closed file gives null just as an argument of another kind does, so a caller cannot tell the
  // two apart from the result.
  return file && !file->IsClosed() ? file : nullptr;
}
