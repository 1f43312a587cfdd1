// The matrix factory that the type dictionary may answer, and the matrices it makes: what the
// matrix initialisation of the language needs of them. This platform's dictionary answers
// none, so a matrix literal evaluates to nothing here.
#pragma once

#include "ZOTBaseUnknown.h"
#include "ZOTJub.h"

class ZOTIWibMatrix : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibMatrix);
  // Rows and columns from 1.
  virtual HRESULT SetElement(int row, int column, double value) = 0;
  virtual HRESULT GetElement(int row, int column, double& value) const = 0;
};
ZOT_DEFINE_IID(ZOTIWibMatrix, 0x5a4f5445, 0x000a, 0x0000, 0, 0, 0, 0, 0, 0, 0, 1)
using ZOTIWibMatrix_var = ZOTVar<ZOTIWibMatrix>;

class ZOTIWibMatrixFactory : public virtual ZOTBaseUnknown {
public:
  ZOT_DECLARE_INTERFACE(ZOTIWibMatrixFactory);
  // A matrix of rows x columns, every element 0.0; null when it cannot be made.
  virtual ZOTIWibMatrix_var CreateMatrix(int rows, int columns) = 0;
};
ZOT_DEFINE_IID(ZOTIWibMatrixFactory, 0x5a4f5445, 0x000a, 0x0000, 0, 0, 0, 0, 0, 0, 0, 2)
using ZOTIWibMatrixFactory_var = ZOTVar<ZOTIWibMatrixFactory>;
