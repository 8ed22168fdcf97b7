/*
 * Declares what the sources of the seed program share: writeSeed, which stores one file, and the
 * writers that main calls in turn with the output folder.
 */
#pragma once

#include <string>
#include <vector>

namespace orvant::fuzz {

using Bytes = std::vector<unsigned char>;

// Writes bytes as folder/format/name, creating the folders.
void writeSeed(const std::string& folder, const std::string& format, const std::string& name,
               const Bytes& bytes);
void writeSeed(const std::string& folder, const std::string& format, const std::string& name,
               const std::string& text);

// Each writes the seeds of its formats under folder.
void write3dsSeeds(const std::string& folder);
void writeImageHeaderSeeds(const std::string& folder);
void writeMaterialSeeds(const std::string& folder);
void writeCameraSeeds(const std::string& folder);
// Covers two formats: COLLADA documents, and the engine's scene files made by importing them.
void writeSceneSeeds(const std::string& folder);
// Writes under both pass and project.
void writeProjectSeeds(const std::string& folder);
void writeGltfSeeds(const std::string& folder);
void writeTreeCacheSeeds(const std::string& folder);
void writePieceCacheSeeds(const std::string& folder);
void writeHashMemoSeeds(const std::string& folder);

}  // namespace orvant::fuzz
