// The fields of the answers in the order docs/web.md lists them; names from Windows-1252 to
// UTF-8.
#include "explore/Answers.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "explore/JsonText.h"
#include "platform/Cp1252.h"

namespace zn::explore {

namespace {

// Named numbers in their order; whole numbers of 32 bits are reals exactly.
void writeFields(JsonText& json,
                 std::initializer_list<std::pair<std::string_view, double>> fields) {
    for (const auto& [name, value] : fields)
        json.key(name).real(value);
}

// Writes just the members and leaves the braces to the caller, so synapseJson can add weights to
// the same object.
void writeSynapse(JsonText& json, const history::SynapseInfo& s) {
    json.key("id").number(s.id);
    json.key("source").number(s.source);
    json.key("target");
    if (s.target)
        json.number(*s.target);
    else
        json.null();
    writeFields(
        json,
        {{"w", s.w}, {"d", s.d}, {"i", s.i}, {"m", s.m}, {"l", s.l}, {"countdown", s.countdown}});
    // An array that holds one cycle while a spike is under way and is empty otherwise, so readers
    // need no test for null.
    json.key("arrivals").beginArray();
    if (s.spike)
        json.number(s.spike->cycle);
    json.endArray();
}

// Writes the bare array; the caller must have written its key first, as cellJson does for out and
// in.
void writeSynapses(JsonText& json, const std::vector<history::SynapseInfo>& synapses) {
    json.beginArray();
    for (const history::SynapseInfo& s : synapses) {
        json.beginObject();
        writeSynapse(json, s);
        json.endObject();
    }
    json.endArray();
}

}  // namespace

std::string cellJson(const history::CellInfo& cell) {
    JsonText json;
    json.beginObject();
    json.key("id").number(cell.id);
    // The name is converted before it reaches JsonText, which copies bytes from 0x80 up unchanged
    // and so relies on getting UTF-8.
    json.key("name").string(cp1252ToUtf8(cell.name));
    json.key("row").number(cell.row);
    json.key("column").number(cell.column);
    writeFields(json, {{"potential", cell.potential},
                       {"threshold", cell.s},
                       {"refractory", cell.r},
                       {"refractoryLeft", cell.refractoryLeft},
                       {"a", cell.a},
                       {"v", cell.v},
                       {"vRest", cell.vRest},
                       {"g", cell.g},
                       {"h", cell.h}});
    json.key("firings").beginArray();
    for (const std::int32_t cycle : cell.firedIn)
        json.number(cycle);
    json.endArray();
    json.key("out");
    writeSynapses(json, cell.outgoing);
    json.key("in");
    writeSynapses(json, cell.incoming);
    json.endObject();
    return json.text();
}

// The history gives a start weight and the changes to it; the weights are spread out from these,
// one per cycle. With a start weight of 1, one change to 1.5 in cycle 2 and cycles = 4, the array
// is 1, 1, 1.5, 1.5. With cycles = 0 it is empty, and without cycles the key is left out.
std::string synapseJson(const history::SynapseDetail& synapse, std::optional<std::int32_t> cycles) {
    JsonText json;
    json.beginObject();
    writeSynapse(json, synapse.info);
    if (cycles) {
        json.key("weights").beginArray();
        double w = synapse.startWeight;
        std::size_t next = 0;
        for (std::int32_t k = 0; k < *cycles; ++k) {
            // Takes in the changes up to and including cycle k, so the weight written is the one
            // after the cycle. Of several changes in one cycle the last one counts. The index
            // moves forward only, which relies on the changes being in ascending order of cycle.
            while (next < synapse.changes.size() && synapse.changes[next].cycle <= k)
                w = synapse.changes[next++].w;
            json.real(w);
        }
        json.endArray();
    }
    json.endObject();
    return json.text();
}

// A point with nothing under it gives the bare word null, not an object with an empty member.
std::string hitJson(const history::Hit& hit) {
    if (hit.kind == history::Hit::Kind::nothing)
        return "null";
    JsonText json;
    json.beginObject();
    json.key(hit.kind == history::Hit::Kind::cell ? "cell" : "synapse").number(hit.id);
    json.endObject();
    return json.text();
}

std::string idsJson(const std::vector<std::uint32_t>& ids) {
    JsonText json;
    json.beginArray();
    for (const std::uint32_t id : ids)
        json.number(id);
    json.endArray();
    return json.text();
}

}  // namespace zn::explore
