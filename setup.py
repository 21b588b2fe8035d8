"""Builds the compiled half of the Python module zellnetz with the project's own CMake: the
engine's libraries and python/module for the Python that runs this, nothing downloaded."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).parent.resolve()


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(zellnetz VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    """The extension zellnetz._zellnetz, made by the target zellnetz_python."""

    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        generator = ["-G", "Ninja"] if shutil.which("ninja") else []
        subprocess.check_call(
            ["cmake", "-S", str(ROOT), "-B", str(build), *generator,
             "-DCMAKE_BUILD_TYPE=Release", "-DZN_WITH_PYTHON=ON", "-DZN_WITH_SDL=OFF",
             "-DZN_WITH_BENCH=OFF", "-DBUILD_TESTING=OFF", f"-DZN_PYTHON={sys.executable}"])
        subprocess.check_call(
            ["cmake", "--build", str(build), "--target", "zellnetz_python",
             "--parallel", str(os.cpu_count() or 1)])
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(build / "python" / "zellnetz" / target.name, target)


setup(
    version=project_version(),
    packages=["zellnetz"],
    package_dir={"": "python"},
    package_data={"zellnetz": ["*.pyi", "py.typed"]},
    ext_modules=[Extension("zellnetz._zellnetz", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    zip_safe=False,
)
