// The basic list built-ins: the size, reading, adding, inserting, appending, replacing, moving,
// swapping and removing items, removing duplicates, copying a list, building a list from
// arguments, locating an item and summing the items; and the hidden
// OptimizeComputationPerformances. Each is an evaluation function of the shape
// BuiltinEvaluationFunction (argument list, result parameter, evaluation context).
//
// The List argument is read as the object of its value, taken as a list (ZOTIList, light or
// not); when it gives none, every evaluator but List and OptimizeComputationPerformances does
// nothing (IndexOf answers 0). An argument list without the expected parameters is a broken
// invariant (source ZOTListMethods). Errors are those of the catalog "ZOTWibEvaluationErrors"
// ("SelfAddedListError" of "ZOTGoxEvaluationErrors"), severity 2, code 0; when the error manager
// keeps a raised error instead of throwing it, the evaluator goes on as its comment says.
//
// Contents and sources
//   the evaluators ......................................................... ZOTListMethods.cpp
//   the routines they share (what a list stores for an argument, the index
//   check, temporary geometry, item equality, appending a list's items) .... ZOTListMethodsItems.cpp
//   the registration rows and the type "VolatileInstance" .................. ZOTListMethodsRows.cpp
#pragma once

#include "ZOTIList.h"
#include "ZOTJubBuiltinFunction.h"
#include "ZOTJubDicoLibraryRows.h"

#include <string_view>

// ---- evaluators ----
void SizeListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                    const ZOTJubEvalContext* context);
void AddToListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                     const ZOTJubEvalContext* context);
void InsertToListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context);
void AppendToListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                        const ZOTJubEvalContext* context);
void SetItemMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                   const ZOTJubEvalContext* context);
void RemoveFromListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                          const ZOTJubEvalContext* context);
void RemoveAllMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                     const ZOTJubEvalContext* context);
void RemoveDuplicatesMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                            const ZOTJubEvalContext* context);
void GetFromListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                       const ZOTJubEvalContext* context);
void ReorderListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                       const ZOTJubEvalContext* context);
void SwapListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                    const ZOTJubEvalContext* context);
void CopyListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                    const ZOTJubEvalContext* context);
void CreateListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                      const ZOTJubEvalContext* context);
void SumListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                   const ZOTJubEvalContext* context);
void IndexOfListMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                       const ZOTJubEvalContext* context);
void OptimizeComputationPerformancesMethod(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                           const ZOTJubEvalContext* context);
// The unit check of Sum: true when every item carries the unit of the first, which the result
// then carries; false otherwise, after raising the error of a missing item or handing the unit
// mismatch (ZOTJubCompareMKS, "SumList") to the error manager.
ZOTJub::Boolean CheckMagnitudeSumList(ZOTListValZOTBaseUnknown_var* arguments, const ZOTIJubParm_var& result,
                                      const ZOTJubEvalContext* context);

// ---- routines the list built-ins share (ZOTListMethodsItems.cpp) ----
// What a list stores for the argument value: null after raising "SelfAddedListError" when value
// holds the list itself; for an object (unless value is a value pointer) a new list holding
// its items when it is a volatile list, the value pointer itself for a pointer, else the
// object; otherwise a Literal of a sub-expression's specification parameter as a new parameter
// of its value's type, a copy of a volatile parameter, or value itself (a stored parameter).
ZOTBaseUnknown_var PrepareItemForList(const ZOTIList_var& list, const ZOTIJubParm_var& value,
                                      const ZOTJubEvalContext* context);
// 0 when index is 0 to Size + 1 (not 0 when zeroForbidden) or there is no list; 1 after raising
// key with the index and the size.
int CheckIndexForList(int index, bool zeroForbidden, const ZOTIList_var& list, const char* key,
                      const ZOTJubEvalContext* context);
// Whether object is a geometrical element the host shows in 3D ("ZOTI3DGeoVisu") that is an
// instance without an owner (its attribute "Owner" holds nothing, or a relation).
ZOTJub::Boolean IsTemporaryGeometry(const ZOTBaseUnknown_var& object);
// Whether the list is one the host stores ("ZOTISpecObject"), and the name users know it by.
bool IsPersistentList(const ZOTIList_var& list);
ZOTUnicodeString ListDisplayName(const ZOTIList_var& list);
// Two objects that are the same; two volatile parameters of equal values; two other parameters
// that are the same. Never a parameter and an object, nor a null item.
ZOTJub::Boolean AreListItemsEqual(const ZOTBaseUnknown_var& a, const ZOTBaseUnknown_var& b);
// The list an argument gives (the object of its value, light or not), or null.
ZOTIList_var ListOfArgument(const ZOTIJubParm_var& parm);
// What reading the item at position gives: -1 out of range, 1 for a position holding nothing
// (a list that answers success with no item counts as such), 0 for an item.
int ReadListItem(const ZOTIList_var& list, int position, ZOTBaseUnknown_var& item);
// Appends the items of source to target: 1; 0 after raising "UnableToAddItemToNewList" for the
// first item that could not be appended. 1 without target or source, or for an empty source.
int AppendItemsOfList(const ZOTIList_var& target, const ZOTIList_var& source, const ZOTJubEvalContext* context);

// ---- registration (ZOTListMethodsRows.cpp) ----
// The list table, from "+" to Group, in "ZOTPackageMethodList", each part after the List type
// check (which raises the platform's assertion error when the parameter dictionary gives no List
// type): the list operators (each entered by name alone), then the basic list built-ins, the
// queries, computations and generators (ZOTListQueries.h).
void ZOTJubRegisterListOperators(ZOTJubDicoRows::Registrar& registrar, std::string_view name);
void ZOTJubRegisterListRows(ZOTJubDicoRows::Registrar& registrar);
// The rows registered beside the system services: Init (in "ZOTPackageMethodList"), then
// QuickSetItem, QuickGetItem and OptimizeComputationPerformances in no package.
void ZOTJubRegisterHiddenListRows(ZOTJubDicoRows::Registrar& registrar);
// The type "VolatileInstance" (package "Standard"): the in-memory objects programs create.
void ZOTJubRegisterVolatileInstanceType();
