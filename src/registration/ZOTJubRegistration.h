// The library's registration with the object modeler.
//
// One ordered registration enters, once per process, every interface the library defines by
// identifier, every class -> interface row, the second late types that classes extend and the
// creation functions by late-type name, family by family in the link order of the library's
// table (ZOTJubRegistration.cpp). Every entry of the library that needs the registry (the
// constructors of the classes that answer through rows, the platform's accessors of the
// engine's factories, the method dictionary) runs it first; nothing relies on the order of
// static initialisers. A registration asked for while it runs on the same thread returns at
// once (a family that makes an object of the library).
//
// ZOTJubRow is how a family enters one row: the interface's name (of its descriptor) goes to
// the modeler's dictionary with it.
#pragma once

#include "ZOTFillDictionary.h"

void ZOTJubRegisterLibrary();

template <class I>
void ZOTJubRow(const ZOTMetaClass* classMeta, ZOTCreateFunction create, ZOTFillDictionary::Adapter adapter) {
  ZOTFillDictionary::RegisterInterface(I::ClassIID(), I::InterfaceName());
  ZOTFillDictionary::RegisterRow(classMeta, I::ClassIID(), create, adapter);
}
