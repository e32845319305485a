// The model file (.zem): writer and reader.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/file_io.h"

namespace zeb {

class Model;

enum class LoadMode { Load, Join };

// Writes the file's text (header to last wire line) to an opened output.
void writeModel(const Model& model, OutputFile& out);

// True when a save under `name` into `out` shows the model on the console
// (the save then ends with "Hit any key").
bool isConsoleSaveName(const std::string& name, const OutputFile& out);

// Completes a model file name typed by the user: empty -> "zebedit.zem";
// no "." in the last path component -> ".zem" appended.
std::string completeModelName(const std::string& answer);

// Completes the name given to the save dialog: empty -> "con.zem" (the model is
// shown on the console); no "." in the last path component -> ".zem" appended;
// otherwise the extension is cut to at most three characters.
std::string completeSaveName(const std::string& answer);

// Something a load has to tell the user, in the order the reader found it.
struct LoadMessage {
    enum class Kind {
        Line,       // one line of text
        Sketch,     // the file is tagged as a sketch: its line, and the user is to confirm
        JoinShift,  // the joined model lay too far away: `shift` is the distance found
    };
    Kind kind = Kind::Line;
    std::string text;
    int shift = 0;
};

// What a load did. `complete` is false when anything in the file was not
// taken in (a message says so). Either way the tables are consistent and the
// caller derives contacts afresh. `rejected` marks a load that stopped before
// the end of the file: not a model file (top line, version), more elements or
// links than the tables hold, a line too long to be one; a converter draws
// nothing from such a load.
struct LoadReport {
    bool complete = true;
    bool rejected = false;
    bool sketch = false;      // the file is tagged as a sketch (the model is now one)
    int joinShift = 0;        // how far the joined elements were moved down
    int offset = 0;           // elements were stored at file number + offset
    int lastElementRead = 0;  // highest element number read from the file
    int wiresNotLoaded = 0;   // wire lines left out: unreadable, or naming a pin the element lacks
    // Wire lines left out without a word because they name an element the
    // file does not have, and the first such line's number.
    int wiresToMissingElements = 0;
    int firstWireToMissingLine = 0;
    std::vector<LoadMessage> messages;
    // Every wire line of the file that is not in the model: a picture lacks them.
    int wiresLeftOut() const { return wiresNotLoaded + wiresToMissingElements; }
};

// Reads an opened model file into the tables, from its header on (the caller
// has opened it and cleared the model in Load mode if it wants to), in two
// steps: the header (top line and version), then the rows. A program that
// asks the user about a sketch file asks between the two. The report is
// filled as the file is read, so that it holds what was found also when an
// error is thrown: a value beyond 16 bits throws ZebError(err::Overflow)
// after the rows of this load have been freed. The file is closed after the
// rows, after a rejected header and when the reader is destroyed.
class ModelReader {
public:
    ModelReader(Model& model, InputFile& file, LoadMode mode, LoadReport& report);
    ~ModelReader();
    ModelReader(const ModelReader&) = delete;
    ModelReader& operator=(const ModelReader&) = delete;

    // False when the file is not a model file (the report says why).
    bool readHeader();
    void readRows();

private:
    class Reader;
    std::unique_ptr<Reader> reader_;
    InputFile& file_;
};

// Both steps without a pause between them. The second form fills the
// caller's report, which keeps what was found when an error is thrown.
LoadReport readModel(Model& model, InputFile& file, LoadMode mode);
void readModel(Model& model, InputFile& file, LoadMode mode, LoadReport& report);

}  // namespace zeb
