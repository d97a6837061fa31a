// Statements for fixture movies, written close to the ActionScript they
// stand for and assembled into action bytes: `s.set("t.text", "hi")` is
// `t.text = "hi";`, `s.trace(ref("t.length"))` is `trace(t.length);`.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "swfwriter/actions.h"

namespace swfw {

// Code that leaves one value on the stack.
struct Expr {
    std::function<void(Actions&)> emit;
    Expr(std::function<void(Actions&)> e) : emit(std::move(e)) {}
    Expr(const char* s) : Expr(std::string(s)) {}
    Expr(std::string s);
    Expr(double n);
    Expr(int n);
    Expr(bool b);
    Expr(Null);
    Expr(Undefined);
};

// The value of a dotted path: "a" is the variable a, "a.b.c" its members.
Expr ref(const std::string& path);
// A call of a function variable ("f") or of a method ("a.b.f").
Expr call(const std::string& path, const std::vector<Expr>& args = {});
// new Name(args), where Name is a dotted path ("flash.geom.Matrix").
Expr make(const std::string& path, const std::vector<Expr>& args = {});
// An object literal {k: v, ...}.
Expr object(const std::vector<std::pair<std::string, Expr>>& members);
// An array literal [a, b, ...].
Expr array(const std::vector<Expr>& elements);
// a + b (strings join, numbers add).
Expr plus(const Expr& a, const Expr& b);
// function () { body } (a body of statements, see Script).
Expr function(const Actions& body, const std::vector<std::string>& params = {});

class Script {
public:
    Script& set(const std::string& path, const Expr& value);
    Script& run(const Expr& value);  // evaluates and drops the value
    Script& trace(const Expr& value);
    Script& stop();
    Script& raw(const Actions& more);
    const Actions& actions() const { return actions_; }
    operator const Actions&() const { return actions_; }

private:
    Actions actions_;
};

}  // namespace swfw
