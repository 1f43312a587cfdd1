// ZOTJubExpressionBase: where an expression of the language keeps its texts and a little state
// (name, comment, parameter text, body, opened status, options, type, factory, parser version).
// The behaviour lives in the expression object (ZOTJubExpressionFeat.h), a data extension of
// the storage.
//
// In-memory storages:
//   ZOTJubExpressionVol   a formula (type ValuationType)
//   ZOTJubCheckVol        a check (ConstraintType)
//   ZOTJubRuleVol         a program or rule (ProgramType)
// Host features ("Expression", "Check", "Program") are storages of their own, reached through
// ZOTIJubSpecImpl.
#pragma once

#include "ZOTIJubExpression.h"
#include "ZOTMetaClass.h"

class ZOTJubExpressionBase : public ZOTBaseUnknown {
public:
  virtual ZOTUnicodeString GetName() = 0;
  virtual void SetName(const ZOTUnicodeString& name) = 0;
  virtual ZOTUnicodeString GetComment() = 0;
  virtual void SetComment(const ZOTUnicodeString& comment) = 0;
  virtual ZOTUnicodeString GetParam() = 0;
  virtual void SetParam(const ZOTUnicodeString& params) = 0;
  virtual ZOTUnicodeString GetBody() = 0;
  virtual void SetBody(const ZOTUnicodeString& body) = 0;
  // The signature-information bits as last linked.
  virtual int GetOpened() = 0;
  virtual void SetOpened(int opened) = 0;
  virtual ZOTIJubType_var GetType();
  // The factory that makes copies of this kind of expression (may be null).
  virtual ZOTIJubExpressionFactory_var GetFactory() = 0;
  // The language parser version with which the texts are read.
  virtual int GetParserVersion() = 0;
  // Parse option bits; a storage that keeps none answers E_NOTIMPL (and 0).
  virtual HRESULT SpecifyOptions(unsigned long options);
  virtual HRESULT RetrieveOptions(unsigned long& options);

protected:
  ~ZOTJubExpressionBase() override = default;
};

class ZOTJubExpressionVol : public ZOTJubExpressionBase {
  ZOT_DECLARE_CLASS(ZOTJubExpressionVol);
  // The comment comes last, unlike the factory operations.
  ZOTJubExpressionVol(const ZOTUnicodeString& name, const ZOTUnicodeString& params, const ZOTUnicodeString& body,
                      const ZOTUnicodeString& comment);
  ZOTJubExpressionVol& operator=(const ZOTJubExpressionVol& other);

  ZOTUnicodeString GetName() override { return name_; }
  void SetName(const ZOTUnicodeString& name) override { name_ = name; }
  ZOTUnicodeString GetComment() override { return comment_; }
  void SetComment(const ZOTUnicodeString& comment) override { comment_ = comment; }
  ZOTUnicodeString GetParam() override { return params_; }
  void SetParam(const ZOTUnicodeString& params) override { params_ = params; }
  ZOTUnicodeString GetBody() override { return body_; }
  void SetBody(const ZOTUnicodeString& body) override { body_ = body; }
  int GetOpened() override { return opened_; }
  void SetOpened(int opened) override { opened_ = opened; }
  // The volatile expression factory; null while none answers.
  ZOTIJubExpressionFactory_var GetFactory() override;
  // Always the current parser version.
  int GetParserVersion() override;
  HRESULT SpecifyOptions(unsigned long options) override;
  HRESULT RetrieveOptions(unsigned long& options) override;

protected:
  ~ZOTJubExpressionVol() override = default;

private:
  ZOTUnicodeString name_, comment_, params_, body_;
  int opened_ = 0;
  std::uint32_t options_ = 0;
};

class ZOTJubCheckVol : public ZOTJubExpressionVol {
  ZOT_DECLARE_CLASS(ZOTJubCheckVol);
  using ZOTJubExpressionVol::ZOTJubExpressionVol;
  ZOTIJubType_var GetType() override;

protected:
  ~ZOTJubCheckVol() override = default;
};

class ZOTJubRuleVol : public ZOTJubExpressionVol {
  ZOT_DECLARE_CLASS(ZOTJubRuleVol);
  using ZOTJubExpressionVol::ZOTJubExpressionVol;
  ZOTJubRuleVol& operator=(const ZOTJubRuleVol& other) = default;
  ZOTIJubType_var GetType() override;

protected:
  ~ZOTJubRuleVol() override = default;
};

