// Design tables of the host: ZOTIDesignTable (a table of configurations read from a sheet) and
// ZOTIJubSheet (the sheet, a text file or a spreadsheet).
#pragma once

#include "ZOTBaseUnknown.h"

class ZOTIJubSheet : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIJubSheet);
  enum SheetKind { TextSheet = 0, ExcelSheet = 1 };
  virtual int GetSheetKind() = 0;
};
ZOT_DEFINE_IID(ZOTIJubSheet, 0x5a4f5445, 0x0313, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTIJubSheet_var = ZOTVar<ZOTIJubSheet>;

class ZOTIDesignTable : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIDesignTable);
  // The sheet the table reads: S_OK, or E_FAIL and null when it has none.
  virtual HRESULT GetSheet(ZOTIJubSheet_var& sheet) = 0;
};
ZOT_DEFINE_IID(ZOTIDesignTable, 0x5a4f5445, 0x0313, 0x0000, 0, 0, 0, 0, 0, 0, 0, 3)
using ZOTIDesignTable_var = ZOTVar<ZOTIDesignTable>;
