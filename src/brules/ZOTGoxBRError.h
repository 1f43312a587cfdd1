// ZOTGoxBRError: the error record of one business-rule service call.
//
// The record holds the opening of the call and, in order, one simple error per failure: kind 0 a
// script that was not found or could not be read, 1 a script that does not parse, 2 an error of
// its evaluation, 3 a conflict between equally good rules. Its own severity (the base's) becomes
// Error (2) when a simple error of severity 1 is added; emptying it (setOpenindId) makes it
// Warning (1); a new record is Information (0). Copies (the copy constructor, Clone, the
// assignment) copy every simple error; assigning a record or a simple error to itself keeps it.
//
// The record's owner may hold it as a member: its destructor is public.
#pragma once

#include "ZOTIWibErrorManager.h"
#include "ZOTJubAttributeValuationFailing.h"
#include "ZOTListVal.h"
#include "ZOTWIBError.h"

#include <memory>
#include <string>
#include <vector>

using ZOTListValZOTJubAttributeValuationFailing = ZOTListVal<ZOTJubAttributeValuationFailing>;

class ZOTGoxBRError : public ZOTGoxError {
  ZOT_DECLARE_CLASS(ZOTGoxBRError);

  class ZOTGoxBRError_Simple {
  public:
    enum Kind { NoFile = 0, Parse = 1, Evaluation = 2, Conflict = 3 };

    // Takes the valuation failure (may be null); no conflicting rules.
    ZOTGoxBRError_Simple(const ZOTUnicodeString& typeName, int kind, const ZOTUnicodeString& fileName,
                         const ZOTUnicodeString& message, int line, ZOTIWibErrorManager::Severity severity,
                         ZOTJubAttributeValuationFailing* failing);
    // A conflict (kind 3) between the scripts named: no file name, line 0, no valuation failure.
    ZOTGoxBRError_Simple(const ZOTUnicodeString& typeName, const ZOTListValZOTUnicodeString& rules,
                         const ZOTUnicodeString& message, ZOTIWibErrorManager::Severity severity);
    ZOTGoxBRError_Simple(const ZOTGoxBRError_Simple& other);
    ZOTGoxBRError_Simple& operator=(const ZOTGoxBRError_Simple& other);
    virtual ~ZOTGoxBRError_Simple();

    const ZOTUnicodeString& getTypeName() const { return typeName_; }
    int getErrorType() const { return kind_; }
    const ZOTUnicodeString& getRuleFileName() const { return fileName_; }
    const ZOTUnicodeString& getMessage() const { return message_; }
    int getLineNumber() const { return line_; }
    ZOTIWibErrorManager::Severity getSeverity() const { return severity_; }
    const ZOTJubAttributeValuationFailing* getValuationFailing() const { return failing_.get(); }
    const ZOTListValZOTUnicodeString& getConflictingRules() const { return rules_; }
    // The error a parse or evaluation failure came from, for the host: its catalog, key,
    // parameters and its own line (the line field above stays as the record gives it).
    struct Origin {
      std::string catalog, key;
      std::vector<ZOTUnicodeString> parameters;
      int line = 0;
    };
    void SetOrigin(const Origin& origin) { origin_ = origin; }
    const Origin& getOrigin() const { return origin_; }

    // "[Fact type=<type>, Error type=" + by kind: "No file or file unreadable]" (kind 0),
    // "Parse error" / "Evaluation error" + ", File name=..., Message=..., Line=..., Severity=...]"
    // (kinds 1, 2), "Conflict error, Rule names = [A; B], Message=..., Severity=...]" (kind 3),
    // "Unknown error]" otherwise; the severity word is Error (1), Warning (2) or Unknown.
    ZOTUnicodeString strDump() const;

  private:
    std::unique_ptr<ZOTJubAttributeValuationFailing> failing_;
    ZOTUnicodeString typeName_;
    int kind_ = NoFile;
    ZOTUnicodeString fileName_;
    ZOTUnicodeString message_;
    int line_ = 0;
    ZOTIWibErrorManager::Severity severity_ = ZOTIWibErrorManager::Error;
    ZOTListValZOTUnicodeString rules_;
    Origin origin_;
  };

  explicit ZOTGoxBRError(const ZOTUnicodeString& opening);
  ZOTGoxBRError(const ZOTGoxBRError& other);
  ZOTGoxBRError& operator=(const ZOTGoxBRError& other);
  ~ZOTGoxBRError() override;

  // A new copy, one reference for the caller.
  ZOTGoxBRError* Clone() const override;

  const ZOTUnicodeString& getOpenindId() const { return opening_; }
  // Appends error (the record takes it); a severity-1 error makes the record's severity Error.
  void addSimpleError(ZOTGoxBRError_Simple* error);
  int getNbErrors() const { return errors_.Size(); }
  // The simple error at the 1-based index, null outside 1 .. getNbErrors().
  const ZOTGoxBRError_Simple* getError(int index) const;
  // Empties the record, then takes the opening (the reset at the start of each call).
  void setOpenindId(const ZOTUnicodeString& opening);
  // Empties failings, then appends a copy of the valuation failure of each simple error that has
  // one, in order: S_OK, or S_FALSE when the record holds no simple error.
  HRESULT GetAttributeValuationFalingInformation(ZOTListValZOTJubAttributeValuationFailing& failings) const;

private:
  void clean();
  void CopyErrorsOf(const ZOTGoxBRError& other);

  ZOTUnicodeString opening_;
  ZOTListVal<ZOTGoxBRError_Simple*> errors_;
};
