"""zellnetz from Python: the spiking network simulator's engine, its records as arrays.

    import zellnetz
    net = zellnetz.Network.builtin()
    sim = zellnetz.Simulation(net)
    sim.record(trace_cells=["AA"])
    sim.run_until_stop()
    sim.spikes              # structured array (cycle, id)
    sim.to_pandas()         # the same as a DataFrame, with the cells' names
    sim                     # in a notebook: the window's picture

The classes are those of the compiled module zellnetz._zellnetz; this file adds what needs
numpy, pandas or neo, each imported only when it is used.
"""

import functools

from ._zellnetz import Network, Schedule, Simulation, __version__

__all__ = ["Network", "Schedule", "Simulation", "__version__"]

# Nullable integer columns of the cells' table: -1 there stands for a value no line gave.
_GIVEN_OR_MISSING = ("row", "column", "refractory")


def _have_pandas():
    try:
        import pandas  # noqa: F401
    except ImportError:
        return False
    return True


def _cells(self):
    columns = self._cell_columns()
    if _have_pandas():
        import pandas

        frame = pandas.DataFrame(
            {
                "id": columns["id"],
                "name": pandas.array(columns["name"], dtype="string"),
                **{key: columns[key] for key in ("row", "column", "threshold", "refractory")},
            }
        )
        frame = frame[["id", "name", "row", "column", "threshold", "refractory"]]
        for key in _GIVEN_OR_MISSING:
            frame[key] = frame[key].astype("Int32").mask(frame[key] == -1)
        return frame
    return _structured(
        columns,
        [("id", "i4"), ("name", "U4"), ("row", "i4"), ("column", "i4"), ("threshold", "f8"),
         ("refractory", "i4")],
    )


def _synapses(self):
    columns = self._synapse_columns()
    if _have_pandas():
        import pandas

        return pandas.DataFrame(columns)
    return _structured(
        columns,
        [("source", "i4"), ("target", "i4"), ("w", "f8"), ("d", "i4"), ("i", "f8"), ("m", "f8"),
         ("l", "f8")],
    )


def _structured(columns, dtype):
    import numpy

    table = numpy.empty(len(columns[dtype[0][0]]), dtype=dtype)
    for key in table.dtype.names:
        table[key] = columns[key]
    return table


_cells.__doc__ = """The cells as a table with the columns of zellnetz-batch --cells.

id, name, row, column, threshold, refractory, one row per cell in list order: a pandas
DataFrame, or a numpy structured array when pandas is missing. A value no description line
gave is missing (pandas' NA, NaN for the threshold; -1 and NaN in the numpy array)."""

_synapses.__doc__ = """Every synapse as loaded: source id, target id, w, d, i, m, l.

In list order (each cell's synapses in its own list order); target -1 where the description
named a missing cell. A pandas DataFrame, or a numpy structured array without pandas."""

Network.cells = property(_cells)
Network.synapses = property(_synapses)


def _names(sim):
    return sim.network._cell_columns()["name"]


def _to_pandas(self, table="spikes"):
    """The records as a pandas DataFrame with the columns of the batch program's tables.

    table "spikes": cycle, id, cell (the name); "trace": cycle, id, cell, potential,
    refractoryLeft. pandas.read_csv of zellnetz-batch's file gives the same frame.
    """
    import pandas

    if table == "spikes":
        records = self.spikes
    elif table == "trace":
        records = self.trace
    else:
        raise ValueError("table: 'spikes' or 'trace'")
    names = _names(self)
    frame = pandas.DataFrame(
        {
            "cycle": records["cycle"].astype("int64"),
            "id": records["id"].astype("int64"),
            "cell": [names[k] for k in records["id"]],
        }
    )
    if table == "trace":
        frame["potential"] = records["potential"]
        frame["refractoryLeft"] = records["refractory_left"].astype("int64")
    return frame


def _to_neo(self):
    """The recorded firings as neo.SpikeTrain objects, one per cell in id order.

    Times are in cycles, a unit of time of its own ("cycle"; neo takes times only, so one
    converts to a second). Each train runs from the cycle the recording started to the
    current one; its annotations hold the cell's id and name.
    """
    import neo
    import numpy
    import quantities

    cycle = _cycle_unit(quantities)
    spikes = self.spikes
    names = _names(self)
    start = self.recording_start
    stop = max(self.cycle, start)
    order = numpy.argsort(spikes["id"], kind="stable")
    ids = spikes["id"][order]
    cycles = spikes["cycle"][order]
    bounds = numpy.searchsorted(ids, numpy.arange(len(names) + 1))
    return [
        neo.SpikeTrain(
            cycles[bounds[k] : bounds[k + 1]] * cycle,
            t_start=start * cycle,
            t_stop=stop * cycle,
            name=names[k],
            id=k,
            cell=names[k],
        )
        for k in range(len(names))
    ]


@functools.cache
def _cycle_unit(quantities):
    """The unit "cycle", made once: quantities registers every unit it makes by its name."""
    return quantities.UnitTime("cycle", quantities.s, symbol="cycle")


def _repr_png_(self):
    """The window's picture, for a notebook; nothing when the window is not drawn."""
    return self.picture() if self.drawn else None


Simulation.to_pandas = _to_pandas
Simulation.to_neo = _to_neo
Simulation._repr_png_ = _repr_png_
