#!/usr/bin/python3
"""The NEURON export against zellnetz-batch: for each small network of the table, the folder that
--export-neuron writes is run on 1 and 2 ranks (and 4 for the built-in network), and once with
every cell on the clock, and its firing record and trace must equal zellnetz-batch's byte for
byte.

    export_test.py ZELLNETZ_BATCH MAKE_NETWORK [CASE...]
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

BATCH = None
MAKE_NETWORK = None
ONLY = []

# name: (description lines or None for the built-in one, schedule lines, cycles or None, ranks)
CASES = {
    "built-in network": (None, None, None, (1, 2, 4)),
    # Two cells B and C reach X in one transmission with -48 each: -48, then the floor -50.
    # X has no decay (a = 1), so its potential stays to be seen.
    "potential floor": ([
        "z X", "s 50", "a 1", "r 0",
        "z B", "s 50", "a 0.9", "r 2", "c X -48 0",
        "z C", "s 50", "a 0.9", "r 2", "c X -48 0",
    ], ["B 0 C 0 B 5 ."], 12, (1, 2)),
    # A fires in cycles 1 and 3: on its synapse to X (delay 5) the spike of cycle 1 is replaced
    # and never arrives; on the one to Y (delay 2) it would arrive in cycle 3, but the firing of
    # that cycle's update replaces it first.
    "spike replaced in flight": ([
        "z X", "s 50", "a 1", "r 0",
        "z Y", "s 50", "a 1", "r 0",
        "z A", "s 50", "a 0.9", "r 0", "c X 30 5", "c Y 20 2",
    ], ["A 0 A 2 A 12 ."], 24, (1, 2)),
    # R first sets X and Y to -40. Then two spikes arrive at each in cycle 4, the one that comes
    # first in list order first: -40 - 48 floors at -50, + 55 gives 5 (the other order would
    # give 15 and -33). At X the first in list order (P's, as the last c line of a block comes
    # first) was sent later, in cycle 3 with delay 1, than Q's (cycle 1, delay 3); at Y the first
    # (U's, cycle 1, delay 3) was sent earlier than V's (cycle 3, delay 1).
    "arrivals in one cycle in list order": ([
        "z X", "s 50", "a 1", "r 0",
        "z Y", "s 50", "a 1", "r 0",
        "z R", "s 50", "a 0.9", "r 0", "c X -40 0", "c Y -40 0",
        "z Q", "s 50", "a 0.9", "r 0", "c X 55 3",
        "z V", "s 50", "a 0.9", "r 0", "c Y 55 1",
        "z P", "s 50", "a 0.9", "r 0", "c X 3 6", "c X -48 1",
        "z U", "s 50", "a 0.9", "r 0", "c Y -48 3",
    ], ["R 0 Q 0 U 0 P 2 V 2 ."], 12, (1, 2)),
    # X fires in cycle 1 (r = 3): A's spikes arriving in cycles 2 and 3 are lost, the one of cycle
    # 4 arrives; and the one arriving in cycle 10, when X has just fired again, is lost.
    "spike lost at a refractory target": ([
        "z X", "s 50", "a 0.95", "r 3",
        "z A", "s 50", "a 0.9", "r 0", "c X 20 0",
    ], ["X 0 A 1 A 2 A 3 A 8 X 9 A 9 ."], 16, (1, 2)),
    # Delays 0, 1 and -1 (never delivered, and it takes nothing in flight away), and -2.
    "delays 0, 1 and -1": ([
        "z X", "s 50", "a 1", "r 0",
        "z Y", "s 50", "a 1", "r 0",
        "z Z", "s 50", "a 1", "r 0",
        "z W", "s 50", "a 1", "r 0",
        "z A", "s 50", "a 0.9", "r 0", "c X 10 0", "c Y 10 1", "c Z 10 -1", "c W 10 -2",
    ], ["A 0 A 1 A 4 ."], 10, (1, 2)),
    # Every rule of v and the weights: firing with h >= 0 and h < 0, relaxation with g < 1 (and
    # the floor at vRest when h > 0) and g >= 1 (with its cap), the weight factor i at targets
    # with h >= 0 and h < 0 read before and after the target's own update, and on delivery the
    # increment l, the rule without it for positive and negative weights, and the ceiling m.
    "weight and v rules": ([
        "z T1", "s 40", "a 0.9", "r 0", "h -0.5", "g 1.5", "v 0.4",
        "c T2 12 1", "i 0.9", "l 2", "c T3 -9 2", "i 1.1",
        "z T2", "s 40", "a 0.9", "r 2", "h 0.5", "g 0.5", "v 0.3",
        "c T1 15 1", "i 0.8", "m 18", "c T3 25 0", "i 1.05", "l 0.5", "m 30",
        "z T3", "s 40", "a 0.9", "r 1", "h -0.25", "g 0.8", "v 0.6",
        "c T1 30 2", "i 0.97", "c T2 -20 1", "i 0.9",
        "z S1", "s 50", "a 0.9", "r 1", "h 0.2", "g 1.2", "v 0.1",
        "c T1 22 1", "i 1.02", "c T3 41 1", "i 0.95", "m 45", "c T2 20 0", "i 1.01",
        "z S2", "s 50", "a 0.9", "r 0", "h -0.3", "g 0.9", "v 0.2",
        "c T1 18 0", "i 0.99", "l -0.5", "c T2 33 2", "c T3 -15 1", "i 1.2",
    ], ["S1 0 S2 0 T1 1 S1 3 T3 4 S2 5 T2 6 S1 8 S2 9 T1 11 S1 14 S2 15 T3 16 ."], 30, (1, 2)),
    # With s unset (-1.0) and no decay given the cell fires in every cycle; its synapse to X
    # still counts.
    "cell without a threshold": ([
        "z X", "s 50", "a 0.5", "r 0",
        "z N", "c X 3 2",
    ], ["X 100 ."], 8, (1, 2)),
    # Cells that may skip the clock (s > 0, 0 <= a <= 1) next to cells that may not: a growing
    # potential (a > 1), a threshold of 0, a negative decay; they reach each other.
    "clocked and skipping cells mixed": ([
        "z K1", "s 50", "a 1.1", "r 1", "c S1 30 1", "c K3 20 0",
        "z K2", "s 0", "a 0.5", "r 3", "c S2 -3 2",
        "z K3", "s 30", "a -0.5", "r 0", "c S3 45 1", "c K1 5 3",
        "z S1", "s 50", "a 0.9", "r 2", "c K1 40 0", "c S2 25 1",
        "z S2", "s 20", "a 1", "r 0", "c S3 12 0", "c K2 -1 1",
        "z S3", "s 40", "a 0", "r 1", "c S1 30 2",
    ], ["K1 0 S1 2 K3 3 S2 5 S3 7 K3 11 S1 13 ."], 40, (1, 2)),
    # Names that a CSV field must quote or that are no ASCII, and values at the ends of the
    # reals: a potential of 1e22 + 10 (a whole number past 2^53, written with all its digits),
    # decays to the smallest subnormal and to 0, weights that overflow to infinity.
    "extreme values and names to quote": ([
        "z a,b", "s 1e22", "a 0.001", "r 0", "c q\"x 1e308 0", "c q\"x 1e308 0",
        "z q\"x", "s 1e300", "a 1e-300", "r 0",
        "z \xe4", "s 50", "a 0.5", "r 0", "c a,b 7.7e-310 1",
    ], ["a,b 0 \xe4 0 a,b 3 ."], 10, (1, 2)),
}


def run(command, **options):
    result = subprocess.run(command, capture_output=True, **options)
    if result.returncode != 0:
        raise AssertionError("%s failed (%d):\n%s%s" % (" ".join(command), result.returncode,
                                                         result.stdout.decode(errors="replace"),
                                                         result.stderr.decode(errors="replace")))
    return result


def mpirun(ranks):
    command = ["mpirun", "-n", str(ranks), "--oversubscribe"]
    if os.geteuid() == 0:
        command.append("--allow-run-as-root")
    return command


def read(path):
    with open(path, "rb") as file:
        return file.read()


class ExportTable(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="zn-neuron-")
        cls.mechanism = None

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def folder(self, name):
        path = os.path.join(self.work, name.replace(" ", "-").replace(",", ""))
        os.makedirs(path)
        return path

    def check(self, name, inputs, cycles, ranks):
        """Exports the network with zellnetz-batch, runs it on each rank count and compares."""
        folder = self.folder(name)
        options = list(inputs)
        if cycles is not None:
            options += ["--cycles", str(cycles)]
        expected_spikes = os.path.join(folder, "expected-spikes.csv")
        expected_trace = os.path.join(folder, "expected-trace.csv")
        run([BATCH, "--no-pacing", "--quiet", "--spikes", expected_spikes, "--trace",
             expected_trace] + options)
        exported = os.path.join(folder, "export")
        run([BATCH, "--export-neuron", exported] + options)
        # The mechanism is compiled once, with the export's own build script.
        mechanism = os.path.join(exported, "x86_64")
        if ExportTable.mechanism is None:
            run(["bash", os.path.join(exported, "build.sh")])
            ExportTable.mechanism = mechanism
        else:
            shutil.copytree(ExportTable.mechanism, mechanism)
        # Each rank count with the cells that may skip the clock doing so, and one rank with
        # every cell on the clock.
        for count, mode in [(count, []) for count in ranks] + [(1, ["--clocked"])]:
            with self.subTest(case=name, ranks=count, mode=mode):
                spikes = os.path.join(folder, "spikes-%d%s.csv" % (count, "".join(mode)))
                trace = os.path.join(folder, "trace-%d%s.csv" % (count, "".join(mode)))
                result = run(mpirun(count) + ["/usr/bin/python3",
                                              os.path.join(exported, "run.py"), "--out", spikes,
                                              "--trace", trace, "--timing"] + mode, cwd=folder)
                # One run over all ranks, not one run per process.
                self.assertIn(b"ranks: %d\n" % count, result.stderr)
                self.assertEqual(read(expected_spikes), read(spikes), "firing record")
                self.assertEqual(read(expected_trace), read(trace), "trace")
        return read(expected_spikes)

    def test_table(self):
        for name, (description, schedule, cycles, ranks) in CASES.items():
            if ONLY and name not in ONLY:
                continue
            inputs = []
            if description is not None:
                network = os.path.join(self.work, name.replace(" ", "_") + ".net")
                with open(network, "w", encoding="latin-1") as file:
                    file.write("\r\n".join(description + ["<<<", ""]))
                schedule_file = network + ".sched"
                with open(schedule_file, "w", encoding="latin-1") as file:
                    file.write("\r\n".join(schedule + [""]))
                inputs = ["--network", network, "--schedule", schedule_file]
            spikes = self.check(name, inputs, cycles, ranks)
            # A case that fires nothing would show nothing.
            self.assertGreater(spikes.count(b"\n"), 1, name)

    def test_linked_copies(self):
        """Three copies of the built-in network, joined by weightless synapses, to the end of the
        schedule."""
        if ONLY and "linked copies" not in ONLY:
            return
        network = os.path.join(self.work, "copies.net")
        schedule = os.path.join(self.work, "copies.sched")
        run(["bash", MAKE_NETWORK, "--extra-synapses", "40", "3", network, schedule],
            env=dict(os.environ, ZELLNETZ_BATCH=BATCH))
        self.check("linked copies", ["--network", network, "--schedule", schedule], None, (1, 2))

    def test_below_full_transmission_the_same_on_any_number_of_ranks(self):
        """At 60 % the export draws from its hash: its record differs from the one at 100 % but
        not between rank counts."""
        if ONLY and "below 100 %" not in ONLY:
            return
        folder = self.folder("below 100 %")
        exported = os.path.join(folder, "export")
        run([BATCH, "--export-neuron", exported, "--transmit-percent", "60", "--seed", "5"])
        if ExportTable.mechanism is None:
            run(["bash", os.path.join(exported, "build.sh")])
            ExportTable.mechanism = os.path.join(exported, "x86_64")
        else:
            shutil.copytree(ExportTable.mechanism, os.path.join(exported, "x86_64"))
        records = []
        for count in (1, 3):
            spikes = os.path.join(folder, "spikes-%d.csv" % count)
            trace = os.path.join(folder, "trace-%d.csv" % count)
            run(mpirun(count) + ["/usr/bin/python3", os.path.join(exported, "run.py"), "--out",
                                 spikes, "--trace", trace], cwd=folder)
            records.append((read(spikes), read(trace)))
        self.assertEqual(records[0], records[1])
        full = os.path.join(folder, "full.csv")
        run([BATCH, "--no-pacing", "--quiet", "--spikes", full])
        self.assertNotEqual(records[0][0], read(full))
        self.assertGreater(records[0][0].count(b"\n"), 10)


class RealText(unittest.TestCase):
    """run.py writes reals as zellnetz-batch does (C++'s shortest form): fixed or scientific,
    whichever is shorter, fixed on a tie, a whole number in fixed form with all its digits."""

    def test_forms(self):
        repo = os.path.dirname(os.path.dirname(os.path.abspath(MAKE_NETWORK)))
        sys.path.insert(0, os.path.join(repo, "export", "neuron"))
        import run as driver
        for value, text in [(0.0, "0"), (-0.0, "-0"), (-48.0, "-48"), (0.5, "0.5"),
                            (100.0, "100"), (123456.0, "123456"), (100000.0, "1e+05"),
                            (1234500000.0, "1234500000"), (0.001, "0.001"),
                            (0.0001, "1e-04"), (1.5e-7, "1.5e-07"), (1e22, "1e+22"),
                            (2.0 ** 64, "18446744073709551616"), (5e-324, "5e-324"),
                            (1.7976931348623157e308, "1.7976931348623157e+308"),
                            (float("inf"), "inf"), (float("-inf"), "-inf"),
                            (float("nan"), "nan"), (-float("nan"), "-nan")]:
            self.assertEqual(driver.real_text(value), text)


if __name__ == "__main__":
    BATCH, MAKE_NETWORK = sys.argv[1], sys.argv[2]
    ONLY = sys.argv[3:]
    unittest.main(argv=[sys.argv[0], "-v"])
