// The errno of a failure is found again from its reason, which the programs keep as strerror
// words it; a reason of the program's own maps to the errno that says the same.
#include "module/Failures.h"

#include <pybind11/pybind11.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include "platform/OutputFile.h"

namespace zn::python {

namespace {

int errnoOf(const std::string& reason) {
    if (reason == "is a directory")
        return EISDIR;
    for (const int code : {ENOENT, EACCES, EPERM, EISDIR, ENOTDIR, ENOSPC, EROFS, EEXIST, ELOOP,
                           ENAMETOOLONG, EFBIG, EIO, EMFILE, ENFILE, EDQUOT, EPIPE, EXDEV}) {
        if (reason == std::strerror(code))
            return code;
    }
    return 0;
}

// OSError(errno, text) makes the subclass that the errno stands for.
void raiseOsError(const std::string& message, const std::string& reason) {
    const int code = errnoOf(reason);
    PyObject* error = code == 0 ? PyObject_CallFunction(PyExc_OSError, "s", message.c_str())
                                : PyObject_CallFunction(PyExc_OSError, "is", code, message.c_str());
    if (error) {
        PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error)), error);
        Py_DECREF(error);
    }
}

}  // namespace

FileFailure cannotRead(const IoError& error, std::string_view what) {
    return {"cannot read the " + std::string(what) + " " + error.file() + ": " + error.reason(),
            error.reason()};
}

FileFailure cannotWrite(const IoError& error) {
    return {"cannot write " + error.file() + ": " + error.reason(), error.reason()};
}

void translateFailures() {
    pybind11::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown)
                std::rethrow_exception(thrown);
        } catch (const FileFailure& failure) {
            raiseOsError(failure.what(), failure.reason());
        } catch (const IoError& error) {
            raiseOsError(error.file() + ": " + error.reason(), error.reason());
        } catch (const OutOfMemory& failure) {
            PyErr_SetString(PyExc_MemoryError, failure.what());
        }
    });
}

}  // namespace zn::python
