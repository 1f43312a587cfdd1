// ZOTTextFileInstance: a text file that a program opened (OpenTextFile), an object of the type
// "TextFile". It owns the handle of the platform's file functions: Close closes it once, and
// when the last reference goes an instance still open closes it then.
//
// It answers ZOTIInstance through the instance base's adapter (its type is the dictionary's
// type "TextFile"; every other operation is the base's).
#pragma once

#include "ZOTIJubParm.h"
#include "ZOTWibInstanceAdapter.h"

#include <cstdio>

class ZOTTextFileInstance : public ZOTWibInstanceAdapter {
  ZOT_DECLARE_CLASS(ZOTTextFileInstance);
  // Takes over handle (not null), opened on path.
  ZOTTextFileInstance(const ZOTUnicodeString& path, std::FILE* handle);

  const ZOTUnicodeString& Path() const { return path_; }
  // The handle; null once closed.
  std::FILE* Handle() const { return closed_ ? nullptr : handle_; }
  bool IsClosed() const { return closed_; }
  // Closes the handle: true; false (nothing done) when it was closed already.
  bool Close();

  ZOTIType_var TypeInternal() override;

protected:
  ~ZOTTextFileInstance() override;

private:
  ZOTUnicodeString path_;
  std::FILE* handle_;
  bool closed_ = false;
};

// The open text file behind a TextFile argument, or null: the parameter's value must hold an
// object whose implementation is a kind of ZOTTextFileInstance, not yet closed. No reference is
// added.
ZOTTextFileInstance* OpenTextFileFromArgument(const ZOTIJubParm_var& argument);
