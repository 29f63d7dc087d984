#pragma once
// Makes the engine's index formats known to the table handler.
void QdUseEngineIndexFormats();
