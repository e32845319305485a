// A stroke sink that tells the console what drawing a text has to say.
#pragma once

#include "core/strokefont.h"

namespace zeb {

class Console;

// "Font data out of sink", with the wrong check value in the next print zone.
void present(Console& console, const FontLoad& load);

class ConsoleStrokeSink : public StrokeSink {
public:
    explicit ConsoleStrokeSink(Console& console) : console_(console) {}
    void fontNotLoaded(const FontLoad& load) override;
    void characterReplaced(int code) override;

private:
    Console& console_;
};

}  // namespace zeb
