#!/usr/bin/python3
"""zellnetz against its Brian2 peer, in one run with the contenders taking turns.

For each size (the built-in network and 100, 1000 and 10000 copies of it) it exports the loaded
network, builds the peer (cached), checks that both fire the same cells in the same cycles, and
times both several rounds. Each side's time is the wall time of its cycles alone, timed by the
side itself once its network is loaded: the peer's network run, and zellnetz's cycles as
zellnetz-batch --cycles N runs them (zn-peer-export --threads). The figures are the best of the
rounds; each ratio is zellnetz's time over the peer's.
"""
import argparse
import json
import os
import shlex
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PEER = os.path.join(HERE, 'peer.py')

# copies of the built-in network (73 cells each), cycles timed, rounds
SIZES = [(1, 1000000, 5), (100, 10000, 5), (1000, 2000, 5), (10000, 1001, 3)]
MANY_THREADS = 8

# The flags of the engine's build that decide how its code is generated, handed on to the peer.
KEPT_FLAGS = ('-O', '-march=', '-mtune=', '-ffp-contract=')


def engine_flags(build):
    """The flags the engine's simulation layer is compiled with."""
    with open(os.path.join(build, 'compile_commands.json')) as f:
        commands = json.load(f)
    sim = [e for e in commands if os.path.join('src', 'sim', '') in e['file']]
    if not sim:
        sys.exit('peer: the engine build has no compile command for its simulation')
    words = shlex.split(sim[0]['command'])
    return [w for w in words if w.startswith(KEPT_FLAGS)]


def default_march():
    out = subprocess.run(['g++', '-Q', '--help=target'], capture_output=True, text=True).stdout
    for line in out.splitlines():
        words = line.split()
        if len(words) == 2 and words[0] == '-march=':
            return words[1]
    return 'unknown'


def march_of(flags):
    given = [f for f in flags if f.startswith('-march=')]
    return given[-1][len('-march='):] if given else f'none (compiler default {default_march()})'


class Engine:
    def __init__(self, batch):
        self.batch = batch
        help_text = subprocess.run([batch, '--help'], capture_output=True, text=True).stdout
        self.has_threads = '--threads' in help_text

    def threads(self, n):
        return ['--threads', str(n)] if self.has_threads else []

    def seconds(self, inputs, cycles, threads, spikes=None, trace=None):
        command = [self.batch, *inputs, '--no-pacing', '--quiet', '--cycles', str(cycles)]
        command += self.threads(threads)
        if spikes:
            command += ['--spikes', spikes]
        if trace:
            command += ['--trace', trace]
        start = time.perf_counter()
        subprocess.run(command, check=True)
        return time.perf_counter() - start


def engine_cycle_seconds(export, inputs, cycles, threads):
    """zellnetz's cycles alone: a load's noise (about 0.1 s at 730,000 cells) would swamp them."""
    command = [export, *inputs, '--cycles', str(cycles), '--threads', str(threads)]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return float(out.split(':')[1])


def peer_seconds(project, spikes=None, trace=None):
    command = [sys.executable, PEER, 'run', '--project', project]
    if spikes:
        command += ['--spikes', spikes]
    if trace:
        command += ['--trace', trace]
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return float(out.split(':')[1])


def records(path, columns):
    """The rows of a CSV file as tuples of the given columns, found by the header, so that any
    column order and either line end will do; reals are compared by their bits."""
    import csv
    with open(path, newline='', encoding='latin-1') as f:
        rows = csv.reader(f)
        header = next(rows)
        places = [header.index(name) for name in columns]
        kinds = [KINDS.get(name, str) for name in columns]
        return sorted(tuple(kind(row[k]) for kind, k in zip(kinds, places)) for row in rows)


KINDS = {'cycle': int, 'refractoryLeft': int, 'potential': lambda x: float(x).hex()}


def same_records(engine_file, peer_file, label, columns=('cycle', 'cell'), what='firing'):
    ours, theirs = records(engine_file, columns), records(peer_file, columns)
    if ours == theirs:
        return len(ours)
    for k, (a, b) in enumerate(zip(ours, theirs)):
        if a != b:
            break
    else:
        k = min(len(ours), len(theirs))
    sys.exit(f'peer: {label}: the {what} records differ ({len(ours)} rows against '
             f'{len(theirs)}; first difference at row {k}: zellnetz '
             f'{ours[k] if k < len(ours) else "none"}, peer '
             f'{theirs[k] if k < len(theirs) else "none"})')


def build_peer(data, cycles, threads, project, flags, *more):
    """Brian2 talks much while it builds: its words are shown only when the build fails."""
    built = subprocess.run([sys.executable, PEER, 'build', '--data', data, '--cycles', str(cycles),
                            '--threads', str(threads), '--project', project, *more,
                            *['--flag=' + f for f in flags]], capture_output=True, text=True)
    if built.returncode != 0:
        sys.exit(f'peer: building {project} failed:\n{built.stdout}{built.stderr}')


def prepare(args, copies, cycles, threads_list, flags):
    """The inputs of zellnetz and the peer projects of one size."""
    size = 73 * copies
    inputs = []
    if copies > 1:
        net = os.path.join(args.work, f'net{size}.txt')
        sched = os.path.join(args.work, f'sched{size}.txt')
        subprocess.run([args.batch, '--make-network', net, '--copies', str(copies),
                        '--make-schedule', sched], check=True)
        inputs = ['--network', net, '--schedule', sched]
    data = os.path.join(args.work, f'data{size}')
    os.makedirs(data, exist_ok=True)
    subprocess.run([args.export, *inputs, '--cycles', str(cycles), '--out', data], check=True)
    projects = {}
    for threads in threads_list:
        project = os.path.join(args.work, f'peer{size}-t{threads}')
        build_peer(data, cycles, threads, project, flags)
        projects[threads] = project
    return inputs, projects


def check_rules(args, engine, flags):
    """The weight rules, which the copies of the built-in network never use: a small network
    of modulated and learning synapses, all of one delay (arrivals from different delays at one
    target in one cycle would come in Brian2's queue order, not in list order)."""
    cycles = 600
    inputs = ['--network', os.path.join(HERE, 'rules-network.txt'),
              '--schedule', os.path.join(HERE, 'rules-schedule.txt')]
    data = os.path.join(args.work, 'data-rules')
    os.makedirs(data, exist_ok=True)
    subprocess.run([args.export, *inputs, '--cycles', str(cycles), '--out', data], check=True)
    project = os.path.join(args.work, 'peer-rules')
    build_peer(data, cycles, 0, project, flags, '--trace')
    files = {name: os.path.join(args.work, f'{name}-rules.csv')
             for name in ('zellnetz', 'peer', 'zellnetz-trace', 'peer-trace')}
    engine.seconds(inputs, cycles, 1, spikes=files['zellnetz'], trace=files['zellnetz-trace'])
    peer_seconds(project, spikes=files['peer'], trace=files['peer-trace'])
    count = same_records(files['zellnetz'], files['peer'], 'weight rules')
    same_records(files['zellnetz-trace'], files['peer-trace'], 'weight rules',
                 ('cycle', 'cell', 'potential', 'refractoryLeft'), 'trace')
    print(f'peer_check_rules: same firing record ({count} firings in {cycles} cycles) and the '
          'same potential of every cell after every cycle')


def best_and_range(values, scale):
    low, high = min(values) * scale, max(values) * scale
    return low, f'{low:.4g}-{high:.4g}'


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--batch', required=True, help='zellnetz-batch')
    parser.add_argument('--export', required=True, help='zn-peer-export')
    parser.add_argument('--build', required=True, help="the engine's build directory")
    parser.add_argument('--work', required=True, help='where the peer projects are cached')
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)

    engine = Engine(args.batch)
    flags = engine_flags(args.build)
    print(f'peer_build: zellnetz {" ".join(flags)}, -march {march_of(flags)}; '
          f'peer (Brian2 cpp_standalone) the same')
    print('peer_threads: ' + ('zellnetz --threads 1 and --threads 8' if engine.has_threads else
                              'unavailable (zellnetz-batch has no --threads: one thread always)') +
          f'; peer without OpenMP and with {MANY_THREADS} OpenMP threads')
    print('peer_transmission: 100 % (the default; the peer models no other)')
    check_rules(args, engine, flags)
    sys.stdout.flush()

    # Every peer is built before anything is timed: a compiler just done leaves the machine's
    # memory and caches in a state that slowed the next timed runs by up to a third.
    prepared = []
    for copies, cycles, rounds in SIZES:
        many = copies == SIZES[-1][0]
        threads_list = [0, MANY_THREADS] if many else [0]
        prepared.append(prepare(args, copies, cycles, threads_list, flags))

    for (copies, cycles, rounds), (inputs, projects) in zip(SIZES, prepared):
        size = 73 * copies
        many = copies == SIZES[-1][0]

        # The check: the same cycles as the timed runs, both records written.
        engine_file = os.path.join(args.work, f'zellnetz{size}.csv')
        engine.seconds(inputs, cycles, 1, spikes=engine_file)
        count = 0
        for threads, project in projects.items():
            peer_file = os.path.join(args.work, f'peer{size}-t{threads}.csv')
            peer_seconds(project, spikes=peer_file)
            count = same_records(engine_file, peer_file, f'{size} cells, {threads} threads')
        if many and engine.has_threads:
            engine.seconds(inputs, cycles, MANY_THREADS, spikes=engine_file)
            same_records(engine_file, peer_file, f'{size} cells, zellnetz on {MANY_THREADS}')
        print(f'peer_check_{size}: same firing record, {count} firings in {cycles} cycles')
        sys.stdout.flush()

        times = {key: [] for key in ('z1', 'p1', 'z8', 'p8')}
        for _ in range(rounds):
            times['z1'].append(engine_cycle_seconds(args.export, inputs, cycles, 1))
            times['p1'].append(peer_seconds(projects[0]))
            if many:
                times['z8'].append(engine_cycle_seconds(args.export, inputs, cycles, MANY_THREADS))
                times['p8'].append(peer_seconds(projects[MANY_THREADS]))
        us = 1e6 / cycles
        z1, z1_range = best_and_range(times['z1'], us)
        p1, p1_range = best_and_range(times['p1'], us)
        print(f'zellnetz_us_per_cycle_{size}: {z1:.4g} us (rounds {z1_range})')
        print(f'peer_us_per_cycle_{size}: {p1:.4g} us (rounds {p1_range})')
        print(f'peer_ratio_{size}: {z1 / p1:.3f}')
        if many:
            z8, z8_range = best_and_range(times['z8'], us)
            p8, p8_range = best_and_range(times['p8'], us)
            print(f'zellnetz_us_per_cycle_{size}_t8: {z8:.4g} us (rounds {z8_range})')
            print(f'peer_us_per_cycle_{size}_t8: {p8:.4g} us (rounds {p8_range})')
            print(f'peer_ratio_{size}_t8: {z8 / p8:.3f}')
        sys.stdout.flush()


if __name__ == '__main__':
    main()
