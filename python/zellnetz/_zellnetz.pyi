# The types of zellnetz's classes, for editors and type checkers. The compiled module holds the
# classes; zellnetz/__init__.py adds cells, synapses, to_pandas, to_neo and _repr_png_ to them.
import os
from typing import Any, Iterable, Literal, Optional, Union

import numpy
import numpy.typing

__version__: str

_Path = Union[str, os.PathLike[str]]
_Text = Union[str, bytes]
_Cells = Iterable[Union[str, int]]
# (line from 1, "warning" or "error", message)
_Finding = tuple[int, str, str]

class Network:
    """A network description, loaded by the description reader."""

    @staticmethod
    def builtin() -> Network:
        """The built-in network "Alzheimer-Demenz": 73 cells, 135 synapses."""
    @staticmethod
    def from_file(path: _Path) -> Network:
        """The description in the file; OSError when it cannot be read."""
    @staticmethod
    def from_text(text: _Text) -> Network:
        """The description in a str (as Windows-1252 bytes); ValueError names a line with a
        character that Windows-1252 lacks."""
    def check(self) -> list[_Finding]:
        """The findings of zellnetz-batch --check about the description."""
    @property
    def cell_count(self) -> int: ...
    @property
    def synapse_count(self) -> int: ...
    def __len__(self) -> int: ...
    @property
    def text(self) -> str:
        """The description as a str."""
    @property
    def cells(self) -> Any:
        """id, name, row, column, threshold, refractory: a pandas DataFrame, or a numpy
        structured array without pandas."""
    @property
    def synapses(self) -> Any:
        """source, target, w, d, i, m, l: a pandas DataFrame, or a numpy structured array."""
    def write_cells(self, path: _Path) -> None:
        """Writes the table of zellnetz-batch --cells."""

class Schedule:
    """A stimulus schedule."""

    @staticmethod
    def builtin() -> Schedule: ...
    @staticmethod
    def from_file(path: _Path) -> Schedule: ...
    @staticmethod
    def from_text(text: _Text) -> Schedule: ...
    def check(self, network: Network) -> list[_Finding]:
        """The findings of zellnetz-batch --check about the schedule over the network."""
    @property
    def text(self) -> str: ...

class Simulation:
    """A simulation of a network over a schedule: the engine of zellnetz-batch."""

    def __init__(
        self,
        network: Network,
        schedule: Optional[Schedule] = None,
        seed: int = 0,
        transmit_percent: int = 100,
        threads: int = 1,
        window: Optional[bool] = None,
        history: bool = False,
        history_memory_mb: int = 32,
    ) -> None: ...
    @property
    def network(self) -> Network: ...
    @property
    def schedule(self) -> Schedule: ...
    def step(self) -> None:
        """One cycle, as the Space key runs it."""
    def run_until_stop(self) -> bool:
        """Runs to the next stop mark, as "u" does; False, running nothing, once the schedule
        has ended."""
    def run(self, cycles: int) -> None:
        """That many single cycles, as zellnetz-batch --cycles runs them."""
    @property
    def cycle(self) -> int:
        """The number of cycles run."""
    @property
    def schedule_done(self) -> bool: ...
    @property
    def potential(self) -> numpy.typing.NDArray[numpy.float64]:
        """Every cell's potential by id; read-only."""
    @property
    def refractory_left(self) -> numpy.typing.NDArray[numpy.int32]:
        """Every cell's refractory cycles left by id; read-only."""
    def record(
        self,
        spikes: bool = True,
        trace_cells: Union[None, Literal["all"], _Cells] = None,
        trace_every: int = 1,
    ) -> None:
        """Records from this cycle on."""
    @property
    def spikes(self) -> numpy.ndarray:
        """Structured array (cycle, id) of the firings recorded."""
    @property
    def trace(self) -> numpy.ndarray:
        """Structured array (cycle, id, potential, refractory_left) of the trace recorded."""
    @property
    def recording_start(self) -> int: ...
    @property
    def drawn(self) -> bool:
        """Whether the window is drawn in every cycle (for picture())."""
    def picture(self) -> bytes:
        """The window's picture as PNG bytes."""
    def raster(self, path: _Path) -> None:
        """Writes the batch program's spike raster (PNG, SVG or PDF)."""
    def plot(self, path: _Path, cells: _Cells) -> None:
        """Writes the batch program's potential plot of traced cells."""
    def write_spikes(self, path: _Path) -> None: ...
    def write_trace(self, path: _Path) -> None: ...
    def write_counts(self, path: _Path) -> None: ...
    def write_state_dump(self, path: _Path = ...) -> None: ...
    @property
    def has_history(self) -> bool:
        """Whether the simulation keeps a history (made with history=True)."""
    @property
    def furthest(self) -> int:
        """The largest cycle (number of cycles run) reached."""
    def go_to(self, cycle: int) -> None:
        """The state after `cycle` cycles, as a fresh run has it; IndexError outside
        0 .. furthest. The records forget the cycles from `cycle` on."""
    def run_until(
        self,
        cell: Optional[int] = None,
        fires: bool = False,
        potential: Optional[float] = None,
        cycle: Optional[int] = None,
        at_stop: bool = True,
    ) -> Optional[int]:
        """Runs until the cell fires, reaches the potential, or the cycle has run; returns
        that cycle's number, None when a stop mark ended the run first."""
    def cell(self, id: int) -> Optional[dict[str, Any]]:
        """The cell's fields, firings and synapses as the state stands; None for no cell."""
    def synapse(self, id: int) -> Optional[dict[str, Any]]:
        """The synapse's fields and its weights after each cycle; None for no synapse."""
    def to_pandas(self, table: Literal["spikes", "trace"] = "spikes") -> Any:
        """The records as a pandas DataFrame with the columns of the batch program's tables."""
    def to_neo(self) -> list[Any]:
        """The firings as neo.SpikeTrain objects, one per cell, in cycles."""
    def _repr_png_(self) -> Optional[bytes]: ...
