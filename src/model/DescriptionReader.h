// The description reader: builds the cell list with its synapses from a network description in
// two passes and a fill step.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/Network.h"
#include "model/Text.h"

namespace zn {

// Lines longer than this are cut to it when read.
inline constexpr std::size_t maxLineLength = 250;

// Called with the whole line as read for every synapse line whose target cell does not exist.
using MissingTargetReport = std::function<void(const std::string& line)>;

// What a checker hears of a load, line by line (numbered from 1); a load without one behaves
// the same. Words are given as written, before any cut.
class LoadReport {
  public:
    virtual ~LoadReport() = default;
    // A z line of the first pass created `cell` from the name word `word`.
    virtual void cellCreated(std::size_t /*line*/, const TZelle& /*cell*/,
                             const std::string& /*word*/) {}
    // A z line of the second pass looked up `word`; `cell` is empty when no cell has that name.
    virtual void blockStarted(std::size_t /*line*/, const TZelle* /*cell*/,
                              const std::string& /*word*/) {}
    // A c line named a target that no cell has.
    virtual void missingTarget(std::size_t /*line*/, const std::string& /*word*/) {}
    // A keyword line that changed nothing: outside defaults mode it needs a current cell (or
    // synapse) and found none, or it is a c line inside a defaults section.
    enum class Ignored { noCell, noSynapse, defaultsSection };
    virtual void lineIgnored(std::size_t /*line*/, char /*keyword*/, Ignored /*why*/) {}
    // A number word that does not convert (the reader goes on with the value it gave).
    virtual void notANumber(std::size_t /*line*/, const std::string& /*word*/) {}
};

struct LoadOptions {
    std::int32_t rowOffset = 0;
    std::int32_t columnOffset = 0;
    MissingTargetReport reportMissingTarget;  // may be empty
    LoadReport* report = nullptr;             // may be empty
    // Called every few thousand lines and records, so that a long load can be ended (by what it
    // throws); may be empty.
    std::function<void()> checkpoint;
};

// Replaces what the network held by the description in `text` (the line "<<<" ends it).
// Returns true when some synapse line named a missing cell.
bool loadNetwork(Network& network, const Text& text, const LoadOptions& options = {});

}  // namespace zn
