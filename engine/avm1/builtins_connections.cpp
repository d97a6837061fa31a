// Connections that never connect and storage that stays in memory: the
// movie reaches no network, no other movie and no file. Each object exists
// and answers as the reference says for a connection refused or a load
// that failed, so that movies take their offline paths.
#include <cmath>
#include <string>
#include <utility>

#include "avm1/builtins.h"

namespace avm1 {

namespace {

void installXmlSocket(Vm& vm) {
    defineClass(vm, "XMLSocket", {{"connect", refused}, {"send", nothing}, {"close", nothing}});
}

Value localDomain(Vm& vm, const Value&, Args) {
    return vm.str("localhost");
}

// A message needs a connection name and a method name; with them it is
// sent, but no other movie listens: onStatus hears {level: "error"} on a
// later frame.
Value sendToConnection(Vm& vm, const Value& self, Args args) {
    for (size_t i = 0; i < 2; ++i)
        if (arg(args, i).isNullish() || vm.toStdString(args[i]).empty())
            return Value::boolean(false);
    Object* status = vm.newObject();
    vm.set(status, "level", vm.str("error"));
    callSoon(vm, self, "onStatus", {status});
    return Value::boolean(true);
}

// No other movie listens: connect cannot claim a name for anyone to call,
// and send finds no one to deliver to.
void installLocalConnection(Vm& vm) {
    defineClass(vm, "LocalConnection",
                {{"connect", refused},
                 {"send", sendToConnection},
                 {"close", nothing},
                 {"domain", localDomain}});
}

// The shared objects of this run, by name, kept on the class out of sight.
constexpr std::string_view kStoreName = "$sharedObjects";

bool validSharedObjectName(const std::string& name) {
    return !name.empty() && name.find_first_of("~%&\\;:\"',<>?# ") == std::string::npos;
}

Value getLocal(Vm& vm, const Value& self, Args args) {
    Object* sharedObject = self.asObject();
    const std::string name = vm.toStdString(arg(args, 0));
    if (!sharedObject || !validSharedObjectName(name)) return Value::null();
    Value store = vm.get(self, kStoreName);
    if (!store.isObject()) {
        store = vm.newObject();
        vm.define(sharedObject, kStoreName, store);
    }
    const std::string key = vm.toStdString(arg(args, 1)) + "/" + name;
    Value found = vm.get(store, key);
    if (found.isObject()) return found;
    Object* made = vm.heap.make<Object>(vm.get(self, vm.names.prototype).asObject());
    vm.set(made, "data", vm.newObject());
    vm.set(store.asObject(), key, made);
    return made;
}

// Nothing is written to disk: the data lives as long as the movie runs,
// and flush says so by answering false (not written) rather than true,
// so a movie that checks does not believe its data kept.
Value flush(Vm&, const Value&, Args) {
    return Value::boolean(false);
}

Value clearData(Vm& vm, const Value& self, Args) {
    if (Object* o = self.asObject()) vm.set(o, "data", vm.newObject());
    return Value();
}

// The size of the data as its names and values written out as text.
Value sharedObjectSize(Vm& vm, const Value& self, Args) {
    const Value data = vm.get(self, "data");
    double size = 0;
    if (Object* o = data.asObject())
        for (const Value& name : vm.enumerate(o)) {
            String* n = vm.toString(name);
            size += double(n->text().size() + vm.toStdString(vm.get(o, n)).size());
        }
    return size;
}

// There is no server to share remote objects with.
Value noServer(Vm&, const Value&, Args) {
    return Value::null();
}

void installSharedObject(Vm& vm) {
    Function* sharedObject =
        defineClass(vm, "SharedObject",
                    {{"flush", flush}, {"clear", clearData}, {"getSize", sharedObjectSize}});
    vm.defineMethod(sharedObject, "getLocal", getLocal);
    vm.defineMethod(sharedObject, "getRemote", noServer);
}

// A loader is a broadcaster and its own first listener, so handlers set on
// it run too.
Value loaderConstruct(Vm& vm, const Value& self, Args) {
    Object* o = self.asObject();
    if (!o) return Value();
    makeBroadcaster(vm, o);
    addListener(vm, self, {&self, 1});
    return Value();
}

// The clip a load names as its target: the clip itself, a level number,
// or a path from the root ("_root.a.b", "_level0/a", "a.b"); null when
// nothing is there.
Object* loadTarget(Vm& vm, const Value& target) {
    if (target.isObject()) return target.asObject();
    if (!vm.host) return nullptr;
    if (target.isNumber()) {
        const double n = target.asNumber();
        return n >= 0 && n < 65536 && n == std::floor(n) ? vm.host->level(int(n)) : nullptr;
    }
    const std::string path = vm.toStdString(target);
    Object* at = vm.host->rootClip();
    for (size_t i = 0; at && i <= path.size();) {
        size_t end = path.find_first_of("./:", i);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(i, end - i);
        i = end + 1;
        if (part.empty() || part == "this") continue;
        if (part == "_root")
            at = vm.host->rootClip();
        else if (part.starts_with("_level") && part.size() > 6 && part.size() < 12 &&
                 part.find_first_not_of("0123456789", 6) == std::string::npos)
            at = vm.host->level(std::stoi(part.substr(6)));
        else
            at = vm.get(at, part).asObject();
    }
    return at;
}

// The request is made and fails: listeners hear onLoadError with the
// target clip and "URLNotFound", as for a file that is not there (the
// Flash Player sends no onLoadStart then). A target that names no clip
// makes no request.
Value loadClip(Vm& vm, const Value& self, Args args) {
    Object* target = loadTarget(vm, arg(args, 1));
    if (arg(args, 0).isNullish() || !target) return Value::boolean(false);
    callSoon(vm, self, "broadcastMessage",
             {vm.str("onLoadError"), target, vm.str("URLNotFound"), 0.0});
    return Value::boolean(true);
}

// The target's own sizes: a clip of this movie is all loaded.
Value getProgress(Vm& vm, const Value&, Args args) {
    const Value target = arg(args, 0);
    Object* progress = vm.newObject();
    const std::pair<const char*, const char*> sizes[] = {{"bytesLoaded", "getBytesLoaded"},
                                                         {"bytesTotal", "getBytesTotal"}};
    for (const auto& [member, method] : sizes) {
        const Value size =
            target.isObject() ? vm.callMethod(target, vm.heap.intern(method), {}) : Value();
        vm.set(progress, member, size.isUndefined() ? Value(0.0) : size);
    }
    return progress;
}

void installMovieClipLoader(Vm& vm) {
    Object* p = vm.newObject();
    vm.defineMethod(p, "loadClip", loadClip);
    // Nothing was loaded, so there is nothing to unload.
    vm.defineMethod(p, "unloadClip", refused);
    vm.defineMethod(p, "getProgress", getProgress);
    vm.define(vm.global, "MovieClipLoader", vm.newClass(loaderConstruct, nullptr, p));
}

}  // namespace

void installConnections(Vm& vm) {
    installXmlSocket(vm);
    installLocalConnection(vm);
    installSharedObject(vm);
    installMovieClipLoader(vm);
}

}  // namespace avm1
