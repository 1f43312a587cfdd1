// Values: construction, readings and text forms.
#include "ZOTJubUsrAny.h"

#include "ZOTIJubMagnitude.h"
#include "ZOTIJubNaming.h"
#include "ZOTIList.h"
#include "ZOTIJubParm.h"
#include "ZOTJubValueServices.h"
#include "ZOTParmDictionary.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
// Without the sanitizer both macros only evaluate their arguments, so the block code below needs
// no conditional of its own.
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

// Holds typed values in one tagged record: the Make functions fill the field their kind uses, the
// readings switch on that kind, and Convert makes a value of the kind a type asks for out of those
// same readings. The text forms meet in AsDisplayString, which Convert also uses to reach String
// and to match Enum names. The class's operator new and delete recycle blocks through a per-thread
// list.
ZOT_DEFINE_CLASS(ZOTJubUsrAny, ZOTMetaClass::Implementation, ZOTBaseUnknownMetaObject(), "ZOTNull", "ZOTParmCore")

int ZOTJubToInteger(double value) {
  // NaN fails both comparisons below, so it must be caught here: casting it to int is undefined.
  if (std::isnan(value)) return 0;
  // The limits come before the cast because a double outside the int range has no defined
  // conversion. 3e9 gives INT_MAX, -3e9 gives INT_MIN and -2.7 gives -2.
  if (value >= 2147483647.0) return INT_MAX;
  if (value <= -2147483648.0) return INT_MIN;
  return static_cast<int>(value);   // truncation toward zero, in range
}

ZOTUnicodeString ZOTJubDateText(long long seconds) {
  // Days to civil date (proleptic Gregorian calendar).
  long long days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  // The day count is rounded down, so rest stays in 0..86399 before 1970 too: -1 second gives day
  // -1 and rest 86399, which is 23:59:59.
  long long rest = seconds - days * 86400;
  // Counts days from 0000/03/01. With years starting in March, the leap day is the last day of a
  // year and month lengths follow one formula.
  long long z = days + 719468;
  // An era is 400 years, or 146097 days; the adjustment for negative z makes the division round
  // down.
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  // Takes the leap days out before dividing by 365, which gives a year of the era in 0..399.
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = yoe + era * 400;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, so 10 and 11 are January and February.
  long long mp = (5 * doy + 2) / 153;
  long long d = doy - (153 * mp + 2) / 5 + 1;
  long long m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the next civil year. For second 0: z 719468, era 4, doe 135080,
  // yoe 369, doy 306, mp 10, so day 1, month 1, and y goes from 1969 to 1970.
  if (m <= 2) ++y;
  char buf[160];
  std::snprintf(buf, sizeof buf, "%04lld/%02lld/%02lld %02lld:%02lld:%02lld", y, m, d, rest / 3600, rest / 60 % 60,
                rest % 60);
  return ZOTUnicodeString(buf);
}

// Blocks kept for values. A kept block holds the link to the next one in its last bytes; the
// rest stays poisoned for the address sanitizer, so that a use after release is still caught
// (the object's virtual table pointer lies in its first bytes).
namespace {
constexpr std::size_t kKeptBlocks = 512;
constexpr std::size_t kBlock = sizeof(ZOTJubUsrAny);
// Room for two pointers keeps the link in the last bytes clear of the virtual table pointer in the
// first.
static_assert(kBlock >= 2 * sizeof(void*));

void*& LinkOf(void* block) { return *reinterpret_cast<void**>(static_cast<char*>(block) + kBlock - sizeof(void*)); }

// A last-in, first-out list that needs no lock, being per thread. A value dropped on another
// thread than its maker's joins the list of the thread that drops it.
struct KeptBlocks {
  void* first = nullptr;
  std::size_t count = 0;
  // At the end of the thread the blocks go back; values released later on it are freed at once.
  ~KeptBlocks() {
    while (first) {
      void* block = first;
      // The link lies inside the block, so it is read before the block is freed.
      first = LinkOf(block);
      ASAN_UNPOISON_MEMORY_REGION(block, kBlock);
      ::operator delete(block);
    }
    // A full count sends later deletes straight to the heap, and the null first does the same for
    // later news, so nothing is put on the dead list.
    count = kKeptBlocks;
  }
};
// With this model the variable sits at an offset fixed at load time, so reaching it needs no call
// on each new and delete.
thread_local KeptBlocks t_kept __attribute__((tls_model("initial-exec")));
}  // namespace

void* ZOTJubUsrAny::operator new(std::size_t size) {
  KeptBlocks& kept = t_kept;
  if (size != kBlock || !kept.first) return ::operator new(size);
  void* block = kept.first;
  // The whole block must be open again before the constructor writes to it.
  ASAN_UNPOISON_MEMORY_REGION(block, kBlock);
  // The constructor may overwrite the link, so the list moves on before the block is handed out.
  kept.first = LinkOf(block);
  --kept.count;
  return block;
}

void ZOTJubUsrAny::operator delete(void* block, std::size_t size) {
  KeptBlocks& kept = t_kept;
  if (!block) return;
  // Together with the size test in operator new, this keeps every listed block exactly kBlock
  // bytes long.
  if (size != kBlock || kept.count >= kKeptBlocks) {
    ::operator delete(block);
    return;
  }
  LinkOf(block) = kept.first;
  // The last pointer stays readable because the next operator new follows it.
  ASAN_POISON_MEMORY_REGION(block, kBlock - sizeof(void*));
  kept.first = block;
  ++kept.count;
}

ZOTJubUsrAny::ZOTJubUsrAny(const ZOTIJubType_var& type, Data data) : type_(type), data_(std::move(data)) {}

namespace {
ZOTIJubInst_var Make(const ZOTIJubType_var& type, ZOTJubUsrAny::Data data) {
  // The temporary handle lives to the end of the statement, so the object is still held while the
  // returned handle is built.
  return ZOTIJubInst_var(ZOTMakeNew<ZOTJubUsrAny>(type, std::move(data)).get());
}
}  // namespace

ZOTIJubInst_var ZOTJubUsrAny::MakeBoolean(ZOTJub::Boolean value) {
  Data d;
  d.kind = ZOTJubValueKind::Boolean;
  d.integer = value ? 1 : 0;
  return Make(ZOTParmDictionary::BooleanType, std::move(d));
}

ZOTIJubInst_var ZOTJubUsrAny::MakeInteger(int value) {
  Data d;
  d.kind = ZOTJubValueKind::Integer;
  d.integer = value;
  return Make(ZOTParmDictionary::IntegerType, std::move(d));
}

ZOTIJubInst_var ZOTJubUsrAny::MakeReal(double value) {
  Data d;
  d.kind = ZOTJubValueKind::Real;
  d.real = value;
  return Make(ZOTParmDictionary::RealType, std::move(d));
}

ZOTIJubInst_var ZOTJubUsrAny::MakeString(const ZOTUnicodeString& value) {
  Data d;
  d.kind = ZOTJubValueKind::String;
  d.text = value;
  return Make(ZOTParmDictionary::StringType, std::move(d));
}

ZOTIJubInst_var ZOTJubUsrAny::MakeString(ZOTUnicodeString&& value) {
  Data d;
  d.kind = ZOTJubValueKind::String;
  d.text = std::move(value);
  return Make(ZOTParmDictionary::StringType, std::move(d));
}

ZOTIJubInst_var ZOTJubUsrAny::MakeDimension(const ZOTIJubType_var& type, double valueInBase) {
  Data d;
  d.kind = ZOTJubValueKind::Dimension;
  d.real = valueInBase;
  return Make(type.IsNull() ? ZOTIJubType_var(ZOTParmDictionary::DimensionType) : type, std::move(d));
}

ZOTIJubInst_var ZOTJubUsrAny::MakeDate(int seconds) {
  Data d;
  d.kind = ZOTJubValueKind::Date;
  d.integer = seconds;
  return Make(ZOTParmDictionary::DateType, std::move(d));
}

ZOTIJubInst_var ZOTJubUsrAny::MakeEnum(const ZOTIJubType_var& enumType, int rank) {
  // Ranks start at 1: a type with three names takes 1 to 3, and 0 or 4 gives null.
  if (enumType.IsNull() || rank < 1 || rank > static_cast<int>(enumType->EnumValues().size())) return nullptr;
  Data d;
  d.kind = ZOTJubValueKind::Enum;
  d.integer = rank;
  return Make(enumType, std::move(d));
}

ZOTIJubInst_var ZOTJubUsrAny::MakeObject(const ZOTIJubType_var& type, const ZOTBaseUnknown_var& object) {
  Data d;
  // The object decides the kind, whatever type is given: one that answers ZOTIList makes a List
  // value.
  d.kind = ZOTIList_var(object).IsNull() ? ZOTJubValueKind::Object : ZOTJubValueKind::List;
  d.object = object;
  ZOTIJubType_var t = type;
  if (t.IsNull()) t = d.kind == ZOTJubValueKind::List ? ZOTParmDictionary::ListType : ZOTParmDictionary::FeatureType;
  return Make(t, std::move(d));
}

// The kind of type picks the case. A value that already fits is returned itself, not copied, so
// the result may be shared with the caller and must not be renumbered in place.
ZOTIJubInst_var ZOTJubUsrAny::Convert(const ZOTIJubType_var& type, const ZOTIJubInst_var& value) {
  if (value.IsNull()) return nullptr;
  if (type.IsNull()) return value;
  using K = ZOTJubValueKind;
  const K from = value->Kind();
  switch (type->ValueKind()) {
    case K::None:
      return value;   // undefined and abstract types take any value as it is
    case K::Boolean:
      if (from == K::Boolean) return value;
      // Tested as a real, so 0.5 becomes True instead of being truncated to 0 first.
      if (from == K::Integer || from == K::Real) return MakeBoolean(ZOTJub::FromBool(value->AsReal() != 0));
      return nullptr;
    case K::Integer:
      if (from == K::Integer) return value;
      // Reals and dimensions are truncated, 2.9 to 2, and a dimension gives its number in base
      // units. Text is refused here.
      if (from == K::Real || from == K::Dimension || from == K::Boolean || from == K::Date)
        return MakeInteger(value->AsInteger());
      return nullptr;
    case K::Real:
      if (from == K::Real) return value;
      if (from == K::Integer || from == K::Dimension || from == K::Boolean) return MakeReal(value->AsReal());
      return nullptr;
    case K::Dimension:
      if (from == K::Dimension && value->Type()->IsaKindOf(type.get())) return value;
      // A number is taken as base units; a dimension of another type keeps its base number and
      // takes the new type.
      if (from == K::Integer || from == K::Real || from == K::Dimension) return MakeDimension(type, value->AsReal());
      return nullptr;
    case K::String:
      if (from == K::String) return value;
      return MakeString(value->AsDisplayString());
    case K::Date:
      if (from == K::Date) return value;
      if (from == K::Integer || from == K::Real) return MakeDate(value->AsInteger());
      return nullptr;
    case K::Enum:
      if (from == K::Enum && value->Type()->IsaKindOf(type.get())) return value;
      // An integer is read as a rank, so one out of range gives null through MakeEnum.
      if (from == K::Integer) return MakeEnum(type, value->AsInteger());
      if (from == K::String || from == K::Enum) {
        // Text, or a value of another enumeration, is matched by exact name and not by rank. With
        // the names Red and Green, "Green" is found at i = 1 and gives rank 2.
        std::vector<ZOTUnicodeString> names = type->EnumValues();
        ZOTUnicodeString name = value->AsDisplayString();
        for (std::size_t i = 0; i < names.size(); ++i)
          if (names[i] == name) return MakeEnum(type, static_cast<int>(i) + 1);
      }
      return nullptr;
    case K::Object:
    case K::List:
      // Only the kind is checked: the value keeps its own type, even if that is not the one asked
      // for.
      if (from == K::Object || from == K::List) return value;
      return nullptr;
  }
  return nullptr;
}

int ZOTJubUsrAny::AsInteger() const {
  switch (data_.kind) {
    case ZOTJubValueKind::Real:
    case ZOTJubValueKind::Dimension:
      return ZOTJubToInteger(data_.real);
    case ZOTJubValueKind::String:
    case ZOTJubValueKind::Object:
    case ZOTJubValueKind::List:
    case ZOTJubValueKind::None:
      return 0;
    default:
      // Boolean, Integer, Date and Enum share the integer field; an Enum reads as its rank.
      return data_.integer;
  }
}

double ZOTJubUsrAny::AsReal() const {
  switch (data_.kind) {
    case ZOTJubValueKind::Real:
    case ZOTJubValueKind::Dimension:
      return data_.real;
    case ZOTJubValueKind::String:
    case ZOTJubValueKind::Object:
    case ZOTJubValueKind::List:
    case ZOTJubValueKind::None:
      return 0.0;
    default:
      return static_cast<double>(data_.integer);
  }
}

ZOTJub::Boolean ZOTJubUsrAny::AsBoolean() const {
  switch (data_.kind) {
    case ZOTJubValueKind::Boolean:
    case ZOTJubValueKind::Integer:
      return ZOTJub::FromBool(data_.integer != 0);
    case ZOTJubValueKind::Real:
      return ZOTJub::FromBool(data_.real != 0);
    default:
      // Kinds outside the two cases above read as False whatever they hold: a Dimension of 5 is
      // False here, though AsReal gives 5.
      return ZOTJub::False;
  }
}

ZOTUnicodeString ZOTJubUsrAny::AsString() const {
  return data_.kind == ZOTJubValueKind::String ? data_.text : AsDisplayString();
}

ZOTUnicodeString ZOTJubUsrAny::AsDisplayString() const {
  switch (data_.kind) {
    case ZOTJubValueKind::Boolean:
      return ZOTUnicodeString(data_.integer ? "true" : "false");
    case ZOTJubValueKind::Integer:
      return ZOTUnicodeString::BuildFromNum(data_.integer);
    case ZOTJubValueKind::Real:
      return ZOTJubValueServices::RealText(data_.real);
    case ZOTJubValueKind::String:
      return data_.text;
    case ZOTJubValueKind::Date:
      return ZOTJubDateText(data_.integer);
    case ZOTJubValueKind::Dimension: {
      ZOTIJubMagnitude_var magnitude(type_);
      // A type that answers no magnitude has no units to write, so the bare number is shown.
      if (magnitude.IsNull()) return ZOTJubValueServices::RealText(data_.real);
      return magnitude->ValueToText(data_.real);
    }
    case ZOTJubValueKind::Enum: {
      std::vector<ZOTUnicodeString> names = type_.IsNull() ? std::vector<ZOTUnicodeString>() : type_->EnumValues();
      // The names are fetched again at each call, so the rank is checked again; one without a name
      // gives an empty text.
      if (data_.integer >= 1 && data_.integer <= static_cast<int>(names.size()))
        return names[static_cast<std::size_t>(data_.integer - 1)];
      return ZOTUnicodeString();
    }
    case ZOTJubValueKind::List: {
      ZOTIList_var list(data_.object);
      return "List(" + ZOTUnicodeString::BuildFromNum(list.IsNull() ? 0 : list->Size()) + ")";
    }
    case ZOTJubValueKind::Object: {
      ZOTIJubNaming_var naming(data_.object);
      if (!naming.IsNull()) return naming->Name();
      // An object that answers no naming is shown by its type, as in "<Feature>".
      return "<" + (type_.IsNull() ? ZOTUnicodeString("Feature") : type_->Name()) + ">";
    }
    case ZOTJubValueKind::None:
      break;
  }
  return ZOTUnicodeString();
}

// The copy is a new value, but a held object is shared with it, not cloned.
ZOTIJubInst_var ZOTJubUsrAny::Copy() const { return Make(type_, data_); }

ZOTJub::Boolean ZOTJubUsrAny::IsEqual(const ZOTIValue* other) const {
  if (!other) return ZOTJub::False;
  ZOTBaseUnknown* const object = const_cast<ZOTIValue*>(other);
  ZOTIJubInst_var value(object);
  // The other side may be a parameter and not a value; its current value is then compared, and a
  // parameter without one is equal to nothing.
  if (!value) {
    const ZOTIJubParm_var parm(object);
    if (parm) value = parm->Value();
  }
  if (!value) return ZOTJub::False;
  return ZOTJub::FromBool(
      ZOTJubValueServices::CompareValues(ZOTIJubInst_var(const_cast<ZOTJubUsrAny*>(this)), value) == 0);
}
