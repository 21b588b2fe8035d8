: One zellnetz cell as a NEURON artificial cell. Cycle c is the time span [c, c+1) ms:
: c+0.0 the cell update, c+0.3 a stimulus, c+0.8 a spike sent in cycle c reaches the NetCon,
: c+d+0.9+offset the spike arrives (offset by the synapse's place among the cell's inputs).
: Each incoming synapse's record lives in its NetCon's weight vector. `modulation` is the
: cell's v: NEURON keeps the name v for the membrane voltage.

NEURON {
    ARTIFICIAL_CELL ZnCell
    RANGE s, a, r, vRest, g, h, potential0, refractory0, vStart
    RANGE potential, refractoryLeft, modulation, gid, skip, skipping, modulates, lastCycle
    GLOBAL percent, seedHigh, seedLow, lastCycleOfRun
}

PARAMETER {
    s = -1
    a = -1
    r = -1
    vRest = 0
    g = 1
    h = 0
    potential0 = 0
    refractory0 = 0
    vStart = 0
    gid = 0
    : 1: the cell may leave out the clock between events where that is exact
    skip = 1
    : 1: some incoming weight changes in the cell update
    modulates = 1
    percent = 100
    : the seed's upper and lower 32 bits (a real holds only 53)
    seedHigh = 0
    seedLow = 0
    : the draws of a spike stop here: it would arrive after the run
    lastCycleOfRun = 1e15
}

ASSIGNED {
    potential
    refractoryLeft
    modulation
    skipping
    lastCycle
    updatePending
    fired
    oldModulation
    newModulation
    previousPotential
    previousRefractory
}

INITIAL {
    potential = potential0
    refractoryLeft = refractory0
    modulation = vStart
    lastCycle = -1
    updatePending = 0
    : A cell left alone never reaches its threshold when s > 0 and 0 <= a <= 1: its potential
    : only shrinks toward 0. Any other cell runs every cycle.
    if (skip == 1 && s > 0 && a >= 0 && a <= 1) {
        skipping = 1
        if (potential >= s) {
            updatePending = 1
            net_send(0, 1)
        }
    } else {
        skipping = 0
        net_send(0, 1)
    }
}

: Weight vector: w, d, i, m, l, newer (1: the source comes no earlier than this cell in list
: order, so it sees the updated v), offset, kind (0 synapse, 1 stimulus, 2 catch-up),
: sent (spikes that reached this NetCon), pending (1: a spike in flight), place (the synapse's
: place in list order, for the draws below 100 %).
: Flags: 0 an event through a NetCon, 1 the clock, 10 + n the arrival of spike n.
NET_RECEIVE (w, d, i, m, l, newer, offset, kind, sent, pending, place) {
    LOCAL cycle, arrival, vt
    INITIAL {
        sent = 0
        pending = 0
    }
    if (flag == 0 && kind == 0) {
        : A later firing replaces a spike still in flight.
        sent = sent + 1
        arrival = arrivalCycle(floor(t), d, place, sent)
        if (arrival >= 0) {
            pending = 1
            net_send(arrival + 0.9 + offset - t, 10 + sent)
        } else {
            pending = 0
        }
    } else {
        if (flag == 1) {
            cycle = floor(t + 0.5)
            updatePending = 0
        } else {
            cycle = floor(t)
        }
        : Every cycle's update up to this one, in turn (only one for a clocked cell).
        while (lastCycle < cycle) {
            lastCycle = lastCycle + 1
            oldModulation = modulation
            fired = update()
            if (fired == 1) {
                net_event(t)
            }
            newModulation = modulation
            if (modulates == 1) {
                FOR_NETCONS (w1, d1, i1, m1, l1, newer1, offset1, kind1, sent1, pending1, place1) {
                    if (kind1 == 0) {
                        if (h >= 0) {
                            w1 = w1 * i1
                        } else {
                            if (newer1 == 1) {
                                vt = newModulation
                            } else {
                                vt = oldModulation
                            }
                            w1 = ((1 - vt) + i1 * vt) * w1
                        }
                    }
                }
            } else if (skipping == 1 && fired == 0) {
                : Nothing changed: every later cycle up to this one leaves the cell as it is.
                if (sameBits(potential, previousPotential) == 1 && sameBits(modulation, oldModulation) == 1 && refractoryLeft == previousRefractory) {
                    lastCycle = cycle
                }
            }
        }
        if (flag == 1 && skipping == 0) {
            net_send(1, 1)
        } else if (flag == 0 && kind == 1) {
            potential = s + 10
        } else if (flag >= 10) {
            if (pending == 1 && flag - 10 == sent) {
                pending = 0
                : A spike that reaches a refractory cell is lost.
                if (refractoryLeft == 0) {
                    if (l != -1) {
                        w = l * modulation + w
                    } else if (w > 0) {
                        w = (m - w) * modulation + w
                    }
                    if (w > m) {
                        w = m
                    }
                    potential = potential + w
                    if (-s >= potential) {
                        potential = -s
                    }
                }
            }
        }
        if (skipping == 1 && updatePending == 0 && potential >= s) {
            updatePending = 1
            net_send(lastCycle + 1 - t, 1)
        }
    }
}

: One cycle's update of the cell itself; 1 when it fires. The state before it is kept for
: the test of a cycle without change.
FUNCTION update() {
    previousPotential = potential
    previousRefractory = refractoryLeft
    update = 0
    if (potential >= s) {
        if (h >= 0) {
            modulation = (1 - modulation) * h + modulation
        } else {
            modulation = modulation * h + modulation
        }
        potential = 0
        refractoryLeft = r
        update = 1
    } else {
        potential = potential * a
        if (refractoryLeft > 0) {
            refractoryLeft = refractoryLeft - 1
        }
    }
    if (refractoryLeft == 0) {
        if (g < 1) {
            modulation = modulation * g
            if (h > 0 && modulation < vRest) {
                modulation = vRest
            }
        } else {
            modulation = ((1 - modulation) * (g - 1) + 1) * modulation
            if (modulation > vRest) {
                modulation = vRest
            }
        }
    }
}

FUNCTION sameBits(x, y) {
VERBATIM
    _lsameBits = memcmp(&_lx, &_ly, sizeof(double)) == 0;
ENDVERBATIM
}

: The cycle in which a spike sent in cycle `from` arrives, or -1 when it never does. At 100 %
: (and above) it is from + d; below, each cycle's advance is drawn from a hash of the seed,
: the synapse's place, the spike's number and the draw's number, so that the record is the
: same on any number of ranks.
VERBATIM
/* splitmix64's step: any input, 0 included, gives a well mixed output. */
static unsigned long long mix(unsigned long long z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
ENDVERBATIM

FUNCTION arrivalCycle(from, d, place, spike) {
VERBATIM
    {
        double left = _ld + 1;  /* the countdown, as the firing sets it */
        double cycle = _lfrom;
        unsigned long long k = 0;
        if (_ld < 0 || _ld > 2147483646.0) {
            _larrivalCycle = -1;
        } else if (percent >= 99) {
            _larrivalCycle = _lfrom + _ld;
        } else if (percent < 0 && left > 1) {
            _larrivalCycle = -1;
        } else {
            unsigned long long base =
                mix(((unsigned long long)seedHigh << 32) | (unsigned long long)seedLow);
            base = mix(base ^ (unsigned long long)_lplace);
            base = mix(base ^ (unsigned long long)_lspike);
            while (left > 1 && cycle <= lastCycleOfRun) {
                unsigned long long z = mix(base ^ k);
                if ((long long)(((z >> 32) * 100ull) >> 32) <= (long long)percent) {
                    left -= 1;
                }
                cycle += 1;
                k += 1;
            }
            _larrivalCycle = left > 1 ? -1 : cycle;
        }
    }
ENDVERBATIM
}
