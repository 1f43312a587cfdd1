// The host's text of lists and objects: a list in the language's own form, an object as its name
// for users.
#include "ZOTKlResult.h"

#include "ZOTIJubInst.h"
#include "ZOTIJubObjectAttributes.h"
#include "ZOTIList.h"
#include "ZOTJubSharedServices.h"

#include <algorithm>
#include <vector>

namespace {

// Lists nested deeper are shown as "...".
constexpr int kMaxLevels = 32;

std::string Utf8(const ZOTUnicodeString& s) { return s.ConvertToUTF8(); }

// The name users know an object by: its alias, else its name, else its type between < >.
std::string ObjectName(const ZOTBaseUnknown_var& object) {
  if (const ZOTIAlias_var alias(object); alias) return Utf8(alias->GetAlias());
  if (const ZOTIJubObject_var named(object); named) return Utf8(named->Name());
  const ZOTIJubType_var type = ZOTJubSharedServices::Type(object);
  std::string text = "<";
  text += type ? Utf8(type->Name()) : std::string("Feature");
  text += '>';
  return text;
}

std::string TypeName(const ZOTBaseUnknown_var& object) {
  const ZOTIJubType_var type = ZOTJubSharedServices::Type(object);
  return type ? Utf8(type->Name()) : std::string();
}

// A text in the language's form: between double quotes, a double quote written \".
std::string Quoted(const std::string& text) {
  std::string out(1, '"');
  for (char c : text) {
    if (c == '"') out += '\\';
    out += c;
  }
  out += '"';
  return out;
}

class Describer {
public:
  void List(ZOTKlValue& v, const ZOTIList_var& list, int level) {
    v.list = true;
    v.type = v.type.empty() ? "List" : v.type;
    const ZOTBaseUnknown* self = list->GetImpl(1);
    if (level > kMaxLevels || std::find(path_.begin(), path_.end(), self) != path_.end()) {
      v.text = "...";
      return;
    }
    path_.push_back(self);
    std::string text = "List(";
    for (int i = 1; i <= list->Size(); ++i) {
      ZOTKlValue item = Item(list->Item(i), level);
      if (i > 1) text += ", ";
      text += item.form == ZOTKlValue::Text && !item.list ? Quoted(item.text) : item.text;
      v.items.push_back(std::move(item));
    }
    text += ')';
    v.text = text;
    path_.pop_back();
  }

  void Value(ZOTKlValue& v, const ZOTIJubInst_var& inst, int level) {
    const ZOTBaseUnknown_var object = inst->AsObject();
    if (const ZOTIList_var list(object); list && inst->Kind() == ZOTJubValueKind::List) {
      List(v, list, level);
    } else if (object) {
      Object(v, object);
    }
  }

private:
  static void Object(ZOTKlValue& v, const ZOTBaseUnknown_var& object) {
    v.isObject = true;
    v.object = ObjectName(object);
    v.text = v.object;
    v.form = ZOTKlValue::None;
  }

  // An item: a parameter as its value, a list as a list, any other object as an object.
  ZOTKlValue Item(const ZOTBaseUnknown_var& item, int level) {
    ZOTKlValue v;
    if (!item) {
      v.set = false;
      v.text = "NULL";
      return v;
    }
    if (const ZOTIList_var list(item); list) {
      v.type = TypeName(item);
      List(v, list, level + 1);
      return v;
    }
    if (const ZOTIJubParm_var parm(item); parm) {
      v = ZOTKlValueOf(parm);
      v.name.clear();
      if (!v.set) v.text = "NULL";
      return v;
    }
    v.type = TypeName(item);
    Object(v, item);
    return v;
  }

  std::vector<const ZOTBaseUnknown*> path_;
};

}  // namespace

void ZOTKlDescribe(ZOTKlValue& value, const ZOTIJubInst_var& inst) {
  if (!inst) return;
  const ZOTJubValueKind kind = inst->Kind();
  if (kind != ZOTJubValueKind::List && kind != ZOTJubValueKind::Object) return;
  Describer().Value(value, inst, 1);
}
