// Language: the prediction panel's three texts in each of the eight languages, one record
// a language, in this declaration order. Which record a saved "Index_Language" picks is
// Manager_Canvas's business (Get_Text_Laguage).
#pragma once

#include <string>

namespace game {

struct Language {
    // Registered as "Language.Predict": the name "Predict" belongs to the panel component.
    struct Predict {
        std::string predict;  // the question
        std::string end1;     // caption of choice 1
        std::string end2;     // caption of choice 2
    };

    Predict english;
    Predict vietNam;
    Predict thai;
    Predict russia;
    Predict korea;
    Predict japan;
    Predict spanish;
    Predict portug;
};

}  // namespace game
