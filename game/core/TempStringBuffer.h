/*
 * Declares the alternating string builders and the joins made on them.
 */
#pragma once
#include <string>

namespace game {

// Two rotating text builders.
class TempStringBuffer {
public:
    // The second Get or Concat after this one empties the same string, so copy text that must last
    // longer.
    static std::string& Get();
    static std::string Concat(const std::string& s1, const std::string& s2);
    static std::string Concat(const std::string& s1, const std::string& s2, const std::string& s3);
    static std::string Concat(const std::string& s1, const std::string& s2, const std::string& s3, const std::string& s4);

private:
    static inline int tmp_buf_counter = 0;
};

} // namespace game
