// ZOTWibAllowUserInfoVolatile: the user information of a parameter of the language, a data
// extension of "ZOTJubParm" answering ZOTIAllowUserInfo itself: a comment, kept in memory as long
// as the parameter lives. It holds no links: its lists of links are always empty and the
// operations that would set or remove one do nothing.
#pragma once

#include "ZOTIJubExpression.h"
#include "ZOTMetaClass.h"

class ZOTWibAllowUserInfoVolatile : public ZOTUserInfoWithoutLinks<ZOTIAllowUserInfo> {
  ZOT_DECLARE_CLASS(ZOTWibAllowUserInfoVolatile);
  ZOTWibAllowUserInfoVolatile() = default;
  // The creation function the object modeler calls on the parameter's first query.
  static ZOTBaseUnknown* CreateItself() { return new ZOTWibAllowUserInfoVolatile(); }

  ZOTUnicodeString GetComment() override { return comment_; }
  void SetComment(const ZOTUnicodeString& comment) override { comment_ = comment; }

protected:
  ~ZOTWibAllowUserInfoVolatile() override = default;

private:
  ZOTUnicodeString comment_;
};

// The object-modeler row of the user information (once per process).
void ZOTJubRegisterAllowUserInfoVolatileRows();
