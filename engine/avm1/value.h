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
    bool is_undefined() const { return type_ == Type::Undefined; }
    bool is_null() const { return type_ == Type::Null; }
    bool is_nullish() const { return type_ == Type::Undefined || type_ == Type::Null; }
    bool is_boolean() const { return type_ == Type::Boolean; }
    bool is_number() const { return type_ == Type::Number; }
    bool is_string() const { return type_ == Type::String; }
    bool is_object() const { return type_ == Type::Object; }

    bool as_boolean() const { return boolean_; }
    double as_number() const { return number_; }
    String* as_string() const { return string_; }
    Object* as_object() const { return type_ == Type::Object ? object_ : nullptr; }

private:
    Type type_;
    union {
        bool boolean_;
        double number_;
        String* string_;
        Object* object_;
    };
};

}  // namespace avm1
