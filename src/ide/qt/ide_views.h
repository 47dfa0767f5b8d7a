#pragma once
// What the Qt views need to show the IDE's own windows as the IDE shows
// them: designers draw the designed form, code and Debug windows use a
// fixed font, the toolbox shows tool pictures.

namespace tk::qt {
class QtViews;
}

namespace tk::ide::qt {

void InstallIdeViews(tk::qt::QtViews& views);

} // namespace tk::ide::qt
