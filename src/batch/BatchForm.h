// The program's window, run headless for the batch program: its handlers and drawings as they
// are, with the batch observers told of every cycle and firing.
#pragma once

#include "app/TForm1.h"
#include "tables/Observers.h"

namespace zn::batch {

class BatchForm : public TForm1 {
  public:
    BatchForm(Application& app, Text description, Text schedule)
        : TForm1(app, std::move(description), std::move(schedule)) {
        observers.watch(simulation());
    }

    Observers observers;

    void logStep() override {
        TForm1::logStep();
        observers.cycleStarting();
    }
    void cellFired(TZelle& cell) override {
        TForm1::cellFired(cell);
        observers.cellFired(cell);
    }
    void cycleDone() override {
        TForm1::cycleDone();
        observers.cycleDone();
    }
};

}  // namespace zn::batch
