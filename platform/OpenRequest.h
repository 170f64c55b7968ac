// What a new document is made with. Whoever asks for the open fills one in
// and the template hands it to the document it makes, so a document never
// looks for its inputs elsewhere and keeps them however the program's state
// changes after it opened.
#pragma once

#include <array>
#include <string>

// The settings a new parameter set takes over.
struct NewDocRequest {
    std::array<int, 30> optionFlags{};
    int allOptions = 1; // every option group, until a new-set dialog chooses others
    int optionCount = 0;
    std::string modelText;
    int servoType = 0; // File New's servo type: the [OptionList] of a new offline set
};

struct OpenRequest {
    int station = -1;      // connection entry to read a new document from; -1: built offline
    NewDocRequest request; // the settings of a new parameter set
    int fileKind = 0;      // model kind of the set or table the document holds
};
