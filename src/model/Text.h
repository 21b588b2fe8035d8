// A text of lines kept as one buffer, each line followed by a line feed: a description or a
// schedule of many short lines costs its own bytes and no more, and copies share the buffer.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zn {

class Text {
  public:
    // A text without lines.
    Text();
    // Lines without line ends; none of them may hold a line feed.
    Text(std::initializer_list<std::string_view> lines);
    Text(const std::vector<std::string>& lines);
    // Takes bytes in which every line, the last one included, is ended by a line feed.
    static Text ofEndedLines(std::string bytes);

    // Walks the lines front to back.
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string_view*;
        using reference = std::string_view;

        Iterator() = default;
        Iterator(std::string_view bytes, std::size_t at);
        std::string_view operator*() const { return line_; }
        Iterator& operator++();
        Iterator operator++(int);
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

      private:
        std::string_view bytes_;
        std::size_t at_ = 0;
        std::string_view line_;
    };

    Iterator begin() const { return Iterator(bytes(), 0); }
    Iterator end() const { return Iterator(bytes(), bytes().size()); }
    // The line that starts at `position` (a line's first byte, below bytes().size()), and the
    // position of the line after it.
    std::string_view lineAt(std::size_t position, std::size_t& next) const;

    std::string_view bytes() const { return *bytes_; }

  private:
    std::shared_ptr<const std::string> bytes_;
};

}  // namespace zn
