// The script heap: every string and object a script makes is a Cell owned by
// the Heap. Collection is a plain mark and sweep, run only between scripts
// or at an instruction boundary of script code, so C++ code in between may
// hold raw pointers freely. Names are interned so that property lookups
// compare pointers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "avm1/value.h"

namespace avm1 {

class Tracer;

class Cell {
public:
    virtual ~Cell() = default;
    // Reports every cell this one refers to.
    virtual void trace(Tracer&) {}

private:
    friend class Heap;
    friend class Tracer;
    Cell* next_ = nullptr;
    size_t cost_ = 0;  // bytes counted against the heap's limit
    bool marked_ = false;
    bool internedString_ = false;
};

class String final : public Cell {
public:
    explicit String(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }
    bool interned() const { return interned_; }
    void trace(Tracer& t) override;

private:
    friend class Heap;
    std::string text_;
    bool interned_ = false;
    // The interned lower-case form, for names compared without case.
    String* folded_ = nullptr;
};

class Tracer {
public:
    void mark(Cell* cell) {
        if (cell && !cell->marked_) {
            cell->marked_ = true;
            pending_.push_back(cell);
        }
    }
    void mark(const Value& v);  // in object.cpp, which knows Object

private:
    friend class Heap;
    std::vector<Cell*> pending_;
};

// Thrown when a script asks for more memory than scripts may have.
struct OutOfMemory {};

class Heap {
public:
    Heap();
    ~Heap();
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    template <typename T, typename... Args>
    T* make(Args&&... args) {
        reserve(sizeof(T));
        T* cell = new T(std::forward<Args>(args)...);
        link(cell, sizeof(T), nullptr);
        return cell;
    }
    String* string(std::string text);
    // The one interned string with this text.
    String* intern(std::string_view text);
    // The interned lower-case form of an interned string.
    String* folded(String* name);

    // Marks from the roots `markRoots` reports, then frees the rest.
    template <typename F>
    void collect(F&& markRoots) {
        Tracer tracer;
        markRoots(tracer);
        finishCollection(tracer);
    }
    // Memory a cell holds beyond itself (a bitmap's pixels) counts against
    // the limit while the cell lives, or until given back.
    void charge(Cell* cell, size_t bytes);
    void refund(Cell* cell, size_t bytes);
    size_t bytes() const { return bytes_; }
    size_t cells() const { return cells_; }
    bool wantsCollection() const { return bytes_ > nextCollection_; }

    // Scripts together may hold at most this much.
    static constexpr size_t kMaxBytes = size_t(256) << 20;

private:
    void reserve(size_t size);
    void link(Cell* cell, size_t size, String* string);
    void finishCollection(Tracer& tracer);

    Cell* first_ = nullptr;
    size_t bytes_ = 0;
    size_t cells_ = 0;
    size_t nextCollection_ = size_t(8) << 20;
    std::unordered_map<std::string_view, String*> interned_;
};

}  // namespace avm1
