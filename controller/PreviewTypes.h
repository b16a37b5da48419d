#pragma once

// Makes the lighting preview's C++ types known to QML as "import Keyloom.Preview":
// Effect_Controler_V6 (the effect engine) and PreviewLegends (the legend layer).
// Call before the first document that uses them is loaded.
void registerPreviewTypes();
