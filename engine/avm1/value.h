// A script value: undefined, null, a boolean, a number, a string or an
// object (movie clips are objects too). Trivially copyable: strings and
// objects live on the script heap and are collected by the Heap.
#pragma once

#include <cstdint>

namespace avm1 {

class String;
class Object;

enum class Type : uint8_t { Undefined, Null, Boolean, Number, String, Object };

class Value {
public:
    Value() : type_(Type::Undefined), number_(0) {}
    Value(double n) : type_(Type::Number), number_(n) {}
    Value(int n) : type_(Type::Number), number_(n) {}
    Value(String* s) : type_(Type::String), string_(s) {}
    Value(Object* o) : type_(o ? Type::Object : Type::Null), object_(o) {}
    static Value null() { return Value(static_cast<Object*>(nullptr)); }
    static Value boolean(bool b) {
        Value v;
        v.type_ = Type::Boolean;
        v.boolean_ = b;
        return v;
    }

    Type type() const { return type_; }
    bool isUndefined() const { return type_ == Type::Undefined; }
    bool isNull() const { return type_ == Type::Null; }
    bool isNullish() const { return type_ == Type::Undefined || type_ == Type::Null; }
    bool isBoolean() const { return type_ == Type::Boolean; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isString() const { return type_ == Type::String; }
    bool isObject() const { return type_ == Type::Object; }

    bool asBoolean() const { return boolean_; }
    double asNumber() const { return number_; }
    String* asString() const { return string_; }
    Object* asObject() const { return type_ == Type::Object ? object_ : nullptr; }

private:
    Type type_;
    // The class's private data; the check takes an anonymous union's members for public ones.
    union {
        bool boolean_;    // NOLINT(readability-identifier-naming)
        double number_;   // NOLINT(readability-identifier-naming)
        String* string_;  // NOLINT(readability-identifier-naming)
        Object* object_;  // NOLINT(readability-identifier-naming)
    };
};

}  // namespace avm1
