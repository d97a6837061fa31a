#include "swfwriter/script.h"

namespace swfw {

namespace {

// The action codes these statements use.
namespace Op {
constexpr uint8_t Pop = 0x17, GetVariable = 0x1C, SetVariable = 0x1D, Trace = 0x26, Stop = 0x07,
                  CallFunction = 0x3D, NewObject = 0x40, InitArray = 0x42, InitObject = 0x43,
                  Add2 = 0x47, GetMember = 0x4E, SetMember = 0x4F, CallMethod = 0x52,
                  NewMethod = 0x53;
}  // namespace Op

std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
        parts.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(path.substr(start));
    return parts;
}

// Pushes the object of a path's all but last part, then the last name.
void emitOwner(Actions& a, const std::vector<std::string>& parts) {
    a.push({parts[0]}).op(Op::GetVariable);
    for (size_t i = 1; i + 1 < parts.size(); ++i) a.push({parts[i]}).op(Op::GetMember);
    a.push({parts.back()});
}

void emitArgs(Actions& a, const std::vector<Expr>& args) {
    for (auto it = args.rbegin(); it != args.rend(); ++it) it->emit(a);
    a.push({int32_t(args.size())});
}

}  // namespace

Expr::Expr(std::string s) : emit([s](Actions& a) { a.push({s}); }) {}
Expr::Expr(double n) : emit([n](Actions& a) { a.push({n}); }) {}
Expr::Expr(int n) : emit([n](Actions& a) { a.push({int32_t(n)}); }) {}
Expr::Expr(bool b) : emit([b](Actions& a) { a.push({b}); }) {}
Expr::Expr(Null) : emit([](Actions& a) { a.push({Null{}}); }) {}
Expr::Expr(Undefined) : emit([](Actions& a) { a.push({Undefined{}}); }) {}

Expr ref(const std::string& path) {
    return Expr(std::function<void(Actions&)>([parts = split(path)](Actions& a) {
        a.push({parts[0]}).op(Op::GetVariable);
        for (size_t i = 1; i < parts.size(); ++i) a.push({parts[i]}).op(Op::GetMember);
    }));
}

Expr call(const std::string& path, const std::vector<Expr>& args) {
    return Expr(std::function<void(Actions&)>([parts = split(path), args](Actions& a) {
        emitArgs(a, args);
        if (parts.size() == 1) {
            a.push({parts[0]}).op(Op::CallFunction);
            return;
        }
        emitOwner(a, parts);
        a.op(Op::CallMethod);
    }));
}

Expr make(const std::string& path, const std::vector<Expr>& args) {
    return Expr(std::function<void(Actions&)>([parts = split(path), args](Actions& a) {
        emitArgs(a, args);
        if (parts.size() == 1) {
            a.push({parts[0]}).op(Op::NewObject);
            return;
        }
        emitOwner(a, parts);
        a.op(Op::NewMethod);
    }));
}

Expr object(const std::vector<std::pair<std::string, Expr>>& members) {
    return Expr(std::function<void(Actions&)>([members](Actions& a) {
        for (const auto& [name, value] : members) {
            a.push({name});
            value.emit(a);
        }
        a.push({int32_t(members.size())}).op(Op::InitObject);
    }));
}

Expr array(const std::vector<Expr>& elements) {
    return Expr(std::function<void(Actions&)>([elements](Actions& a) {
        emitArgs(a, elements);
        a.op(Op::InitArray);
    }));
}

Expr plus(const Expr& x, const Expr& y) {
    return Expr(std::function<void(Actions&)>([x, y](Actions& a) {
        x.emit(a);
        y.emit(a);
        a.op(Op::Add2);
    }));
}

Expr function(const Actions& body, const std::vector<std::string>& params) {
    return Expr(std::function<void(Actions&)>(
        [body, params](Actions& a) { a.defineFunction("", params, body); }));
}

Script& Script::set(const std::string& path, const Expr& value) {
    std::vector<std::string> parts = split(path);
    if (parts.size() == 1) {
        actions_.push({parts[0]});
        value.emit(actions_);
        actions_.op(Op::SetVariable);
        return *this;
    }
    emitOwner(actions_, parts);
    value.emit(actions_);
    actions_.op(Op::SetMember);
    return *this;
}

Script& Script::run(const Expr& value) {
    value.emit(actions_);
    actions_.op(Op::Pop);
    return *this;
}

Script& Script::trace(const Expr& value) {
    value.emit(actions_);
    actions_.op(Op::Trace);
    return *this;
}

Script& Script::stop() {
    actions_.op(Op::Stop);
    return *this;
}

Script& Script::raw(const Actions& more) {
    actions_.append(more);
    return *this;
}

}  // namespace swfw
