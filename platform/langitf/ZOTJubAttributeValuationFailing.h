// ZOTJubAttributeValuationFailing: the record of an attribute value that could not be set
// because of its size: the object, two texts naming what failed, and the size at stake. It is a
// plain value, copied by the errors that carry it.
#pragma once

#include "ZOTIJubNaming.h"
#include "ZOTMsgCatalog.h"

class ZOTJubAttributeValuationFailing {
public:
  ZOTJubAttributeValuationFailing() = default;
  ZOTJubAttributeValuationFailing(const ZOTIJubObject_var& object, const ZOTUnicodeString& first,
                                  const ZOTUnicodeString& second, int value)
      : object_(object), first_(first), second_(second), value_(value) {}

  const ZOTIJubObject_var& Object() const { return object_; }
  const ZOTUnicodeString& First() const { return first_; }
  const ZOTUnicodeString& Second() const { return second_; }
  int Value() const { return value_; }

  // Catalog "ZOTParmCoreErrors", key "AttributeValuationFailing": the object's name (empty
  // without object), the two texts and the size.
  ZOTUnicodeString ErrorMessage() const {
    return ZOTGetNlsString("ZOTParmCoreErrors", "AttributeValuationFailing",
                           {object_ ? object_->Name() : ZOTUnicodeString(), first_, second_,
                            ZOTUnicodeString::BuildFromNum(value_)});
  }

private:
  ZOTIJubObject_var object_;
  ZOTUnicodeString first_, second_;
  int value_ = 0;
};
