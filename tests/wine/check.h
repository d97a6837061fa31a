#pragma once

#include <string>
#include <string_view>

namespace e2e {

// Collects the outcome of one test case: every failed expectation is printed
// at once with the case's name, and the case fails if any did.
class Checker {
public:
    explicit Checker(std::string case_name) : case_name_(std::move(case_name)) {}

    // Records `what` as checked; prints it as a failure when `ok` is false.
    // Returns `ok` so callers can skip checks that depend on this one.
    bool Expect(bool ok, std::string_view what);
    bool Expect(bool ok, std::wstring_view what);

    // Prints a note that is not a check (for example what was measured).
    void Note(std::string_view text) const;

    bool Passed() const { return failures_ == 0; }
    int Checks() const { return checks_; }
    int Failures() const { return failures_; }
    const std::string& Name() const { return case_name_; }

private:
    std::string case_name_;
    int checks_ = 0;
    int failures_ = 0;
};

// Converts UTF-16 text to UTF-8 for printing.
std::string Utf8(std::wstring_view text);

}  // namespace e2e
