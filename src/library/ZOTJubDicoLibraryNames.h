// The names each block of the built-in library's rows enters in the method dictionary, sorted
// (byte order), which it looks up to know which blocks a name needs. A block entering a name
// not listed here would stay out of look-ups by that name: tests/library/test_DeferredRows.cpp
// checks every list against what its block enters.
#pragma once

#include <string_view>

namespace ZOTJubDicoNames {
// the operators, comparisons and assignments
inline constexpr std::string_view kOperators[] = {"*", "**", "+", "-", "/", "<", "<=", "<>", "=", "==", ">", ">="};
// the String methods of the operator evaluator
inline constexpr std::string_view kStringMethods[] = {
    "DimToString", "Extract", "Length", "NormalizedLength", "Search", "ToDimension", "ToReal", "ToString",
};
// the string, date, regular-expression and message functions
inline constexpr std::string_view kTexts[] = {
    "Asc", "BuildDate", "BuildMessageNLS", "Chr", "CountOccurrences", "DateFormat", "FormatNumber",
    "GetEnvVariableValue", "Group", "GroupCount", "Match", "MatchPattern", "Message", "Notify", "PopupMessage",
    "Question", "Regex", "Repeat", "Replace", "ReplaceAll", "ReplaceSubText", "Report", "Search", "SearchPattern",
    "SplitString", "TextFormat", "ToLower", "ToUpper", "Trace", "like", "notlike",
};
// the first group of object rows
inline constexpr std::string_view kObjectAttributes[] = {
    "AccessFederatedExtension", "AttributeType", "FindType", "GetAttributeBoolean", "GetAttributeDate",
    "GetAttributeInteger", "GetAttributeObject", "GetAttributeReal", "GetAttributeString",
    "GetAttributeValuePointer", "HasAttribute", "IsASortOf", "IsSupporting", "IsUpToDate", "ListAttributeNames",
    "ListAttributesValuePointers", "Name", "RemoveAttribute", "RetrieveNamingParameters",
    "RetrieveNamingParametersWithSeparator", "SetAttributeBoolean", "SetAttributeDate", "SetAttributeDimension",
    "SetAttributeInteger", "SetAttributeObject", "SetAttributeReal", "SetAttributeString", "Update",
};
// the attribute functions of parameters
inline constexpr std::string_view kParameterAttributes[] = {
    "AuthorizedValues", "Constant", "InferiorRange", "Show", "SuperiorRange", "ToleranceMax", "ToleranceMin",
    "UserInfoComment",
};
// the list operators
inline constexpr std::string_view kListOperators[] = {"+", "-"};
// the other list rows: built-ins, queries, computations, generators
inline constexpr std::string_view kLists[] = {
    "AddItem", "AdvancedSort", "Append", "Apply", "Compute", "Copy", "Extract", "Filter", "GetItem", "Group",
    "IndexOf", "InsertItem", "Intersect", "Junction", "List", "NumbersBetween", "NumbersBetweenByStep", "RemoveAll",
    "RemoveDuplicates", "RemoveItem", "ReorderItem", "SetItem", "Size", "Sort", "Split", "Subtract", "Sum",
    "SwapItems",
};
// the query rows
inline constexpr std::string_view kFinds[] = {"Access", "AccessResource", "Find", "Query"};
// the pointer rows
inline constexpr std::string_view kPointers[] = {"SetValue", "ValuatePointer"};
// the second group of object rows
inline constexpr std::string_view kObjectCreations[] = {
    "AddExtension", "Delete", "RemoveExtension", "new", "newInit",
};
// BuildDeferredMessageNLS
inline constexpr std::string_view kDeferredMessages[] = {"BuildDeferredMessageNLS"};
// GetPLMOwner
inline constexpr std::string_view kOwners[] = {"GetPLMOwner"};
// the system services
inline constexpr std::string_view kSystemServices[] = {
    "Close", "DebuggerBreak", "DisableErrors", "EnableErrors", "GetSystemInfo", "IsSet", "OpenTextFile", "Read",
    "RetrieveSystemPreference", "RetrieveSystemSetting", "SessionUniqueIndex", "Unset", "Write",
};
// the hidden list rows
inline constexpr std::string_view kHiddenLists[] = {
    "Init", "OptimizeComputationPerformances", "QuickGetItem", "QuickSetItem",
};
// the clock
inline constexpr std::string_view kClocks[] = {"DisableUndo", "clock"};
// the compliancy row
inline constexpr std::string_view kCompliancy[] = {"RetrieveCriteriaParameters"};
// the mathematics functions
inline constexpr std::string_view kMathematics[] = {
    "CubicInterpolation", "LinearInterpolation", "abs", "acos", "acosh", "asin", "asinh", "atan", "atan2", "atanh",
    "ceil", "cos", "cosh", "exp", "floor", "int", "ln", "log", "max", "min", "mod", "not", "round", "sin", "sinh",
    "sqrt", "tan", "tanh",
};
// the random numbers
inline constexpr std::string_view kRandoms[] = {"LRand", "Rand", "SRand"};
}  // namespace ZOTJubDicoNames
