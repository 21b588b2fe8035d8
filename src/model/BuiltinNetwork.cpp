// The built-in description "Alzheimer-Demenz" and its schedule. Every description line not
// listed below is the one-space comment line " ".
#include "model/BuiltinNetwork.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace zn {

namespace {

// Holds a network description and its stimulus schedule as constants and hands each out as a text
// built on first use. The description is stored sparsely, as runs of lines with their line
// numbers; the builder lays these over a text of one-space lines and puts the end line last. The
// schedule is short enough to be written out whole. Both refer to cells by name, so a name changed
// in one place has to be changed in the other as well.
constexpr std::size_t networkLines = 312;

// A run of consecutive description lines, from the given line number on.
struct LineRun {
    // Counted from 1, as the lines of the text are, not from 0 as its indexes are.
    std::size_t first;
    std::initializer_list<const char*> lines;
};

std::vector<std::string> buildNetworkText() {
    static const LineRun runs[] = {
        {1, {" watchdog "}},
        {3, {"z AA ", "a 0.92 ", "c AA 55 18 ", "c sA 16.5 "}},
        {8, {"z sA ", "a 0.98 ", "c gko 55 "}},
        {12, {"z nA ", "c sA -48 ", "c gko -48 "}},
        {16, {"z iA ", "a 0.92 ", "c nA 55 ", "c sA 49 "}},
        {21,
         {"z gko 1 5 ", "a 0.92 ", "c pnp 49 ", "c pde 16 ", "c pd1 16 ", "c pt1 16 ", "c pn 12 ",
          "c pe1 12 ", "c pi1 12 "}},
        {31, {" ----------------------- "}},
        {33, {"z st 7 2 ", "c snp ", "c sde ", "c sd1 ", "c st1 ", " ----------------------- "}},
        {40,
         {"z snp 2 20 ", "c snp 12 5 ", "c pnp 30 ", "c Snp ", " Verbindung zum Watchdog ",
          "c iA 55 "}},
        {47, {"z pnp 1 17 ", "a 0.981 ", "c snp 37 ", "c pde 37 ", "c pn 37 "}},
        {53, {"z nnp 4 23 ", "c snp -48 "}},
        {56, {"z inp 6 20 ", "c nnp 55 ", "c snp 49 "}},
        {60, {"z Snp 2 30 "}},
        {62, {"z Nnp 4 33 ", "c Snp -48 "}},
        {65, {"z Inp 6 30 ", "c Nnp 55 ", "c Snp 49 "}},
        {69, {"z oNP 9 50 ", "c inp 55 "}},
        {72, {"z ONP 9 60 ", "c Inp 55 "}},
        {75, {"z sde 11 10 ", "c sde 12 5 ", "c pde 30 ", "c Sde ", "c oNP 55 "}},
        {81, {"z pde 10 7 ", "a 0.981 ", "c sde 37 ", "c pd1 37 ", "c pe1 37 "}},
        {87, {"z Sde 11 20 ", "c sn ", "c sd1 ", "c st1 ", "c oNP 55 "}},
        {93, {"z sn 11 30 ", "c sn 12 5 ", "c pn 30 ", "c Sn ", "c oNP 55 "}},
        {99, {"z pn 10 27 ", "a 0.981 ", "c sn 37 ", "c pt1 37 ", "c pi1 37 "}},
        {105, {"z Sn 11 40 ", "c ONP 55 "}},
        {108, {"z sNP 11 50 ", "c sNP 12 5 ", "c SNP ", "c oNP 55 "}},
        {113, {"z SNP 11 60 ", "c ONP 55 "}},
        {116, {"z nde 13 13 ", "c sde -48 "}},
        {119, {"z Nde 13 23 ", "c Sde -48 "}},
        {122, {"z nn 13 33 ", "c sn -48 "}},
        {125, {"z Nn 13 43 ", "c Sn -48 "}},
        {128, {"z nNP 13 53 ", "c sNP -48 "}},
        {131, {"z NNP 13 63 ", "c SNP -48 "}},
        {134, {"z ide 15 10 ", "c sde 49 ", "c nde 55 "}},
        {138, {"z Ide 15 20 ", "c Sde 49 ", "c Nde 55 "}},
        {142, {"z in 15 30 ", "c sn 49 ", "c nn 55 "}},
        {146, {"z In 15 40 ", "c Sn 49 ", "c Nn 55 "}},
        {150, {"z iNP 15 50 ", "c sNP 49 ", "c nNP 55 "}},
        {154, {"z INP 15 60 ", "c SNP 49 ", "c NNP 55 "}},
        {158, {"  -----------------  "}},
        {160, {"z oDE 18 40 ", "c ide 55 "}},
        {163, {"z ODE 18 50 ", "c Ide 55 "}},
        {166, {"z sd1 20 10 ", "c pd1 30 ", "c se1 ", "c oDE 55 "}},
        {171, {"z pd1 19 7 ", "a 0.981 ", "c sd1 37 "}},
        {175, {"z se1 20 20 ", "c se1 12 5 ", "c pe1 30 ", "c sr1 ", "c oDE 55 "}},
        {181, {"z pe1 19 17 ", "a 0.981 ", "c se1 37 "}},
        {185, {"z sr1 20 30 ", "c ODE 55 "}},
        {188, {"z sDE 20 40 ", "c sDE 12 5 ", "c SDE ", "c oDE 55 "}},
        {193, {"z SDE 20 50 ", "c ODE 55 "}},
        {196, {"z nd1 22 13 ", "c sd1 -48 "}},
        {199, {"z ne1 22 23 ", "c se1 -48 "}},
        {202, {"z nr1 22 33 ", "c sr1 -48 "}},
        {205, {"z nDE 22 43 ", "c sDE -48 "}},
        {208, {"z NDE 22 53 ", "c SDE -48 "}},
        {211, {"z id1 24 10 ", "c sd1 49 ", "c nd1 55 "}},
        {215, {"z ie1 24 20 ", "c se1 49 ", "c ne1 55 "}},
        {219, {"z ir1 24 30 ", "c sr1 49 ", "c nr1 55 "}},
        {223, {"z iDE 24 40 ", "c sDE 49 ", "c nDE 55 "}},
        {227, {"z IDE 24 50 ", "c SDE 49 ", "c NDE 55 "}},
        {231, {"  ----------------- "}},
        {233, {"z oN 27 40 ", "c in 55 "}},
        {236, {"z ON 27 50 ", "c In 55 "}},
        {239, {"z st1 29 10 ", "c pt1 30 ", "c si1 ", "c oN 55 "}},
        {244, {"z pt1 28 7 ", "a 0.981 ", "c st1 37 "}},
        {248, {"z si1 29 20 ", "c pi1 30 ", "c sk1 ", "c oN 55 "}},
        {253, {"z pi1 28 17 ", "a 0.981 ", "c si1 37 "}},
        {257, {"z sk1 29 30 ", "c ON 55 "}},
        {260, {"z sN 29 40 ", "c sN 12 5 ", "c SN ", "c oN 55 "}},
        {265, {"z SN 29 50 ", "c ON 55 "}},
        {268, {"z nt1 31 13 ", "c st1 -48 "}},
        {271, {"z ni1 31 23 ", "c si1 -48 "}},
        {274, {"z nk1 31 33 ", "c sk1 -48 "}},
        {277, {"z nN 31 43 ", "c sN -48 "}},
        {280, {"z NN 31 53 ", "c SN -48 "}},
        {283, {"z it1 33 10 ", "c st1 49 ", "c nt1 55 "}},
        {287, {"z ii1 33 20 ", "c si1 49 ", "c ni1 55 "}},
        {291, {"z ik1 33 30 ", "c sk1 49 ", "c nk1 55 "}},
        {295, {"z iN 33 40 ", "c sN 49 ", "c nN 55 "}},
        {299, {"z IN 33 50 ", "c SN 49 ", "c NN 55 "}},
        {303, {"  ---------------- "}},
        {305,
         {"f ", "a 0.985     Abnahmerate des EPSP ",
          "d 2         Leitungsverz\xF6"
          "gerung ",
          "r 4         Refrakt\xE4"
          "rzeit ",
          "s 50.0      Schwellenwert ", "w 12.0       Anfangsgewicht der Synapsen "}},
    };
    // Starts at full length with each line a single space, not empty, so the runs only replace
    // lines and never shift the numbers of others.
    std::vector<std::string> text(networkLines, " ");
    for (const LineRun& run : runs) {
        // A copy to count on from, as the runs are constant and shared.
        std::size_t number = run.first;
        for (const char* line : run.lines)
            text[number++ - 1] = line;
    }
    // Set after the runs, so the text ends with this line whatever they hold; its index is 311.
    text[networkLines - 1] = "<<<";
    return text;
}

}  // namespace

// The text is built in the first call, which the language guarantees to happen once even with
// several threads calling, and the reference stays valid until the program's statics are
// destroyed.
const Text& networkText() {
    static const Text text(buildNetworkText());
    return text;
}

const Text& scheduleText() {
    // Bytes are Windows-1252, so \xE4 is one byte. A hex escape takes in all hex digits that
    // follow; it ends here because h is not one, but before a letter from a to f the literal would
    // have to be split. The names in these lines, such as id1 or ik1, are spelled exactly as on
    // the z lines of the description.
    static const Text text = {
        "AA 0 st 10 id1 70 ie1 140 ir1 215 it1 290 ii1 360 ",
        " \xE4h als Pause realisiert ",
        "it1 580 ii1 655 ik1 730 *** 1000 ",
        ". ",
    };
    return text;
}

}  // namespace zn
