#include "avm1/heap.h"

#include <algorithm>
#include <cctype>

namespace avm1 {

void String::trace(Tracer& t) {
    t.mark(folded_);
}

Heap::Heap() = default;

Heap::~Heap() {
    for (Cell* c = first_; c;) {
        Cell* next = c->next_;
        delete c;
        c = next;
    }
}

void Heap::reserve(size_t size) {
    if (bytes_ + size > kMaxBytes) throw OutOfMemory{};
}

void Heap::link(Cell* cell, size_t size, String* string) {
    cell->next_ = first_;
    first_ = cell;
    cell->cost_ = size + (string ? string->text_.capacity() : 0);
    bytes_ += cell->cost_;
    ++cells_;
}

void Heap::charge(Cell* cell, size_t bytes) {
    reserve(bytes);
    cell->cost_ += bytes;
    bytes_ += bytes;
}

void Heap::refund(Cell* cell, size_t bytes) {
    bytes = std::min(bytes, cell->cost_);
    cell->cost_ -= bytes;
    bytes_ -= bytes;
}

String* Heap::string(std::string text) {
    reserve(sizeof(String) + text.size());
    String* s = new String(std::move(text));
    link(s, sizeof(String), s);
    return s;
}

String* Heap::intern(std::string_view text) {
    auto found = interned_.find(text);
    if (found != interned_.end()) return found->second;
    String* s = string(std::string(text));
    s->interned_ = true;
    s->internedString_ = true;
    interned_.emplace(std::string_view(s->text_), s);
    return s;
}

String* Heap::folded(String* name) {
    if (name->folded_) return name->folded_;
    std::string lower = name->text_;
    bool changed = false;
    for (char& c : lower) {
        char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        changed |= l != c;
        c = l;
    }
    String* f = changed || !name->interned_ ? intern(lower) : name;
    if (name->interned_) name->folded_ = f;
    return f;
}

void Heap::finishCollection(Tracer& tracer) {
    while (!tracer.pending_.empty()) {
        Cell* c = tracer.pending_.back();
        tracer.pending_.pop_back();
        c->trace(tracer);
    }
    Cell** linkTo = &first_;
    size_t bytes = 0, cells = 0;
    for (Cell* c = first_; c;) {
        Cell* next = c->next_;
        if (c->marked_) {
            c->marked_ = false;
            bytes += c->cost_;
            ++cells;
            linkTo = &c->next_;
        } else {
            if (c->internedString_) {
                auto* s = static_cast<String*>(c);
                interned_.erase(std::string_view(s->text_));
            }
            *linkTo = next;
            delete c;
        }
        c = next;
    }
    bytes_ = bytes;
    cells_ = cells;
    nextCollection_ = std::max(bytes_ * 2, size_t(8) << 20);
}

}  // namespace avm1
