#!/usr/bin/python3
"""The peer of the benchmark: zellnetz's network as a Brian2 model on its cpp_standalone device.

Cells are one NeuronGroup, the synapses one Synapses object with their delays and weight rules,
the schedule's stimuli a SpikeGeneratorGroup. It reads the records that zn-peer-export wrote
after loading a description with the engine's own reader.

  peer.py build --data DIR --cycles N --threads T --project DIR [--flag=F ...]
      generates and compiles the standalone project (nothing when it is up to date), without
      OpenMP for T = 0, else with T OpenMP threads;
  peer.py run --project DIR [--spikes FILE] [--trace FILE]
      runs it; prints "seconds: S", the wall time of the cycles alone, and writes the firing
      record as cycle,cell rows (and, when built with --trace, every cell's potential and
      refractoryLeft after every cycle).

One Brian2 time step is one cycle. Within a step: the cell update (before the thresholds), the
spikes it emits (threshold on the update's firing flag), the stimuli of the schedule, then the
arrivals of the synapses, whose delay is the synapse's d. The transmission is the one of
transmitPercent 100, every spike in flight advancing each cycle.
"""
import argparse
import hashlib
import json
import math
import os
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))

# By default the optimisation of the engine's Release build (-O3, no -march); never fused
# multiply-adds or fast-math, so that each formula is rounded as in the engine.
DEFAULT_FLAGS = ['-O3']


def compile_args(flags):
    kept = [f for f in flags if not f.startswith('-ffp-contract=')]
    return ['-w', *kept, '-ffp-contract=off', '-std=c++11']


# Selects without branching on the value: both arguments are computed, one is kept exactly.
IFELSE_CPP = '''
template <typename A, typename B>
static inline auto ifelse(const bool c, const A a, const B b) -> decltype(a + b)
{
    return c ? a : b;
}
'''

CELL_EQUATIONS = '''
potential : 1
s : 1 (constant)
a : 1 (constant)
r : integer (constant)
refractoryLeft : integer
v : 1
vOld : 1
vRest : 1 (constant)
g : 1 (constant)
h : 1 (constant)
lastFire : integer
fire : boolean
'''

# The cell update of one cell: firing or decay and the refractory countdown, then the
# relaxation of v when the cell is not refractory.
CELL_FIRING = '''
fire = potential >= s
potential = ifelse(fire, 0.0, potential*a)
refractoryLeft = ifelse(fire, r, ifelse(refractoryLeft > 0, refractoryLeft - 1, refractoryLeft))
lastFire = ifelse(fire, t_in_timesteps, lastFire)
'''
CELL_MODULATION = '''
v = ifelse(fire, ifelse(h >= 0, (1 - v)*h + v, v*h + v), v)
decayed = v*g
decayed = ifelse(h > 0 and decayed < vRest, vRest, decayed)
grown = ((1 - v)*(g - 1) + 1)*v
grown = ifelse(grown > vRest, vRest, grown)
v = ifelse(refractoryLeft == 0, ifelse(g < 1, decayed, grown), v)
'''
# What the weight modulation needs of the v before the update.
KEEP_OLD_V = '''
vOld = v
'''


def cell_update(v_changes, weights_change):
    code = KEEP_OLD_V if weights_change else ''
    code += CELL_FIRING
    return code + CELL_MODULATION if v_changes else code


def v_changes(cells):
    # With h = 0, g = 1 and v = vRest (finite) firing and relaxation leave v as it is: the same
    # kind of load-time decision as the engine's flag for fixed weights.
    for v, vRest, g, h in zip(*(reals(cells[k]) for k in ('v', 'vRest', 'g', 'h'))):
        if not (h == 0 and g == 1 and v == vRest and math.isfinite(v)):
            return True
    return False


# The description's weight factor i is called factor: i and j are Brian2's source and target.
SYNAPSE_EQUATIONS = '''
w : 1
d : integer (constant)
factor : 1 (constant)
m : 1 (constant)
l : 1 (constant)
'''

# The weight modulation reads a target's v as it stands after the cell update for targets
# earlier in the list than the source (or the source itself), as before it for later ones.
# The first sum stands alone: written in one expression, Brian2 would regroup the three terms.
WEIGHT_MODULATION = '''
vNow = ifelse(j <= i, v_post, vOld_post)
kept = 1 - vNow
w = ifelse(h_post >= 0, w*factor, (kept + factor*vNow)*w)
'''

# An arrival: only the latest spike of the source counts (a new firing replaces a spike in
# flight), and a refractory target loses it. The weight learns, is capped at m, and is added
# to the potential, which is floored at -s.
ARRIVAL = '''
valid = t_in_timesteps - d == lastFire_pre and refractoryLeft_post == 0
learned = ifelse(l != -1, l*v_post + w, ifelse(w > 0, (m - w)*v_post + w, w))
w = ifelse(valid, ifelse(learned > m, m, learned), w)
raised = potential_post + w
potential_post = ifelse(valid, ifelse(-s_post >= raised, -s_post, raised), potential_post)
'''

STIMULUS = 'potential_post = s_post + 10'

# The wall time of the network's run alone, without loading and writing the arrays.
TIMER_START = '''
struct timespec peer_start, peer_stop;
clock_gettime(CLOCK_MONOTONIC, &peer_start);
'''
TIMER_STOP = '''
clock_gettime(CLOCK_MONOTONIC, &peer_stop);
{
    std::ofstream peer_time("results/peer_seconds.txt");
    peer_time.precision(17);
    peer_time << (peer_stop.tv_sec - peer_start.tv_sec)
                     + 1e-9 * (peer_stop.tv_nsec - peer_start.tv_nsec) << std::endl;
}
'''


def read_table(path):
    with open(path, encoding='ascii') as f:
        header = f.readline().rstrip('\n').split('\t')
        columns = {name: [] for name in header}
        for line in f:
            for name, field in zip(header, line.rstrip('\n').split('\t')):
                columns[name].append(field)
    return columns


def reals(fields):
    return [float(x) for x in fields]


def ints(fields):
    return [int(x) for x in fields]


def stamp_of(args):
    digest = hashlib.sha256()
    for name in ('cells.tsv', 'synapses.tsv', 'stimuli.tsv'):
        with open(os.path.join(args.data, name), 'rb') as f:
            digest.update(f.read())
    with open(os.path.abspath(__file__), 'rb') as f:
        digest.update(f.read())
    digest.update(f'{args.cycles} {args.threads} {args.trace} {compile_args(args.flag)}'.encode())
    return digest.hexdigest()


def build(args):
    project = os.path.abspath(args.project)
    stamp_path = os.path.join(project, 'peer-stamp')
    stamp = stamp_of(args)
    if os.path.exists(stamp_path) and open(stamp_path).read() == stamp:
        return
    if os.path.exists(stamp_path):
        os.remove(stamp_path)

    import brian2 as b2

    cells = read_table(os.path.join(args.data, 'cells.tsv'))
    synapses = read_table(os.path.join(args.data, 'synapses.tsv'))
    stimuli = read_table(os.path.join(args.data, 'stimuli.tsv'))
    n = len(cells['s'])
    if n == 0:
        sys.exit('peer: the network has no cells')
    if any(c != '0' for c in synapses['countdown']):
        sys.exit('peer: spikes in flight after loading are not modelled')

    b2.set_device('cpp_standalone', directory=project, build_on_run=False)
    b2.prefs.devices.cpp_standalone.openmp_threads = args.threads
    b2.prefs.codegen.cpp.extra_compile_args_gcc = compile_args(args.flag)
    b2.prefs.devices.cpp_standalone.extra_make_args_unix = ['-j6']
    b2.defaultclock.dt = 1 * b2.second

    ifelse = b2.Function(lambda c, x, y: np.where(c, x, y), arg_units=[1, 1, 1], return_unit=1,
                         arg_types=['boolean', 'any', 'any'], return_type='highest')
    ifelse.implementations.add_implementation('cpp', IFELSE_CPP)
    namespace = {'ifelse': ifelse}

    group = b2.NeuronGroup(n, CELL_EQUATIONS, threshold='fire', reset='', namespace=namespace,
                           name='cells')
    for name in ('s', 'a', 'v', 'vRest', 'g', 'h', 'potential'):
        setattr(group, name, np.array(reals(cells[name])))
    group.r = np.array(ints(cells['r']), dtype=np.int32)
    group.refractoryLeft = np.array(ints(cells['refractoryLeft']), dtype=np.int32)
    # No spike is in flight at the start: a firing never lies this far back.
    group.lastFire = -2**31
    weights_change = any(f == '0' for f in cells['weightsFixed'])
    group.run_regularly(cell_update(v_changes(cells), weights_change), when='before_thresholds',
                        name='cell_update')

    # A synapse delivers only with a target and a delay from 0 to the last cycle: a delay of -1
    # sends nothing, a lower one never counts down to an arrival, a longer one arrives after
    # the run.
    source = np.array(ints(synapses['source']))
    target = np.array(ints(synapses['target']))
    delay = np.array(ints(synapses['d']))
    keep = (target >= 0) & (delay >= 0) & (delay < args.cycles)
    transmission = b2.Synapses(group, group, SYNAPSE_EQUATIONS, on_pre=ARRIVAL,
                               namespace=namespace, order=1, name='transmission')
    transmission.connect(i=source[keep], j=target[keep])
    if keep.any():
        transmission.w = np.array(reals(synapses['w']))[keep]
        transmission.d = delay[keep].astype(np.int32)
        transmission.delay = delay[keep] * b2.second
        transmission.factor = np.array(reals(synapses['i']))[keep]
        transmission.m = np.array(reals(synapses['m']))[keep]
        transmission.l = np.array(reals(synapses['l']))[keep]
    # Like the engine's load-time flag: where every weight stays as it is, no pass modulates.
    if weights_change:
        transmission.run_regularly(WEIGHT_MODULATION, when='before_thresholds', order=1,
                                   name='weight_modulation')

    cycle = np.array(ints(stimuli['cycle']), dtype=np.int64)
    cell = np.array(ints(stimuli['cell']), dtype=np.int64)
    if len(cycle):
        # Two entries for one cell in one cycle give the same potential as one.
        pairs = np.unique(np.stack([cycle, cell], axis=1), axis=0)
        stimulated, index = np.unique(pairs[:, 1], return_inverse=True)
        schedule = b2.SpikeGeneratorGroup(len(stimulated), index, pairs[:, 0] * b2.second,
                                          name='schedule')
        pokes = b2.Synapses(schedule, group, on_pre=STIMULUS, order=0, name='stimuli')
        pokes.connect(i=np.arange(len(stimulated)), j=stimulated)

    monitor = b2.SpikeMonitor(group, name='firings')
    if args.trace:
        # After the whole cycle, as the engine's trace has it.
        trace = b2.StateMonitor(group, ['potential', 'refractoryLeft'], record=True, when='end',
                                name='trace')
    b2.device.insert_code('before_network_run', TIMER_START)
    b2.device.insert_code('after_network_run', TIMER_STOP)
    b2.run(args.cycles * b2.second)
    b2.device.build(directory=project, compile=True, run=False, with_output=False)

    arrays = {
        'i': b2.device.get_array_filename(monitor.variables['i']),
        't': b2.device.get_array_filename(monitor.variables['t']),
        'names': cells['name'],
    }
    if args.trace:
        arrays['potential'] = b2.device.get_array_filename(trace.variables['potential'])
        arrays['refractoryLeft'] = b2.device.get_array_filename(trace.variables['refractoryLeft'])
    with open(os.path.join(project, 'peer-arrays.json'), 'w') as f:
        json.dump(arrays, f)
    with open(stamp_path, 'w') as f:
        f.write(stamp)


def run(args):
    project = os.path.abspath(args.project)
    if not os.path.exists(os.path.join(project, 'peer-stamp')):
        sys.exit(f'peer: {project} holds no built peer (peer.py build makes one)')
    with open(os.path.join(project, 'peer-arrays.json')) as f:
        arrays = json.load(f)
    subprocess.run([os.path.join(project, 'main')], cwd=project, check=True,
                   stdout=subprocess.DEVNULL)
    with open(os.path.join(project, 'results', 'peer_seconds.txt')) as f:
        print(f'seconds: {float(f.read())!r}')
    names = [bytes.fromhex('' if x == '-' else x) for x in arrays['names']]
    if args.spikes:
        index = np.fromfile(os.path.join(project, arrays['i']), dtype=np.int32)
        times = np.fromfile(os.path.join(project, arrays['t']), dtype=np.float64)
        with open(args.spikes, 'wb') as f:
            f.write(b'cycle,cell\n')
            for k, t in zip(index.tolist(), times.tolist()):
                f.write(b'%d,%s\n' % (round(t), csv_field(names[k])))
    if args.trace:
        write_trace(project, arrays, names, args.trace)


def write_trace(project, arrays, names, path):
    potential = np.fromfile(os.path.join(project, arrays['potential']), dtype=np.float64)
    left = np.fromfile(os.path.join(project, arrays['refractoryLeft']), dtype=np.int32)
    n = len(names)
    with open(path, 'wb') as f:
        f.write(b'cycle,cell,potential,refractoryLeft\n')
        for k, (p, r) in enumerate(zip(potential.tolist(), left.tolist())):
            f.write(b'%d,%s,%s,%d\n' % (k // n, csv_field(names[k % n]), repr(p).encode(), r))


def csv_field(name):
    if any(c in name for c in b',"\r\n'):
        return b'"' + name.replace(b'"', b'""') + b'"'
    return name


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest='command', required=True)
    make = commands.add_parser('build')
    make.add_argument('--data', required=True)
    make.add_argument('--cycles', type=int, required=True)
    make.add_argument('--threads', type=int, default=0)
    make.add_argument('--project', required=True)
    make.add_argument('--trace', action='store_true', help='record a trace of every cell')
    make.add_argument('--flag', action='append', help='a compiler flag, e.g. --flag=-march=native')
    go = commands.add_parser('run')
    go.add_argument('--project', required=True)
    go.add_argument('--spikes')
    go.add_argument('--trace', help='potential and refractoryLeft after every cycle (built so)')
    args = parser.parse_args()
    if args.command == 'build':
        args.flag = args.flag or DEFAULT_FLAGS
        build(args)
    else:
        run(args)


if __name__ == '__main__':
    main()
