#pragma once
// A project written by the program's writer whose books name databases in
// an installation's folders (one folder per book, each file present), with
// a desktop and an options file beside it, for the packing tests.
#include <string>

#include "base_fixture.h"
#include "data/project_files.h"
#include "items_fixture.h"
#include "platform/files.h"

namespace orva::testing {

struct PackedProject : DataFixture {
    std::string databases = tmp.sub("databases");
    std::string speakers = tmp.sub("databases/Speakers");
    std::string materials = tmp.sub("databases/Materials");
    std::string textures = tmp.sub("databases/Textures");
    std::string lights = tmp.sub("databases/LSources");
    std::string infrared = tmp.sub("databases/InfraRed");
    std::string project = tmp.sub("project");

    // The small project as "hall": loudspeakers on model "X12" (files
    // x12.spk, X12.LOB; the main files of models and materials are base
    // files the data check accepts), face 1 on "Concrete" and "Zürich Holz" with texture
    // "Oak", lamp "Spot 1", IR emitter "Emitter 1" on "Rad1" / "Mod1".
    PackedProject() {
        BuildSmallProject(data);
        ItemSet& s = data.set(0);
        s.hornBook.paths = {"", speakers};
        s.hornBook.entries[1].pathIndex = 1;
        s.wallBook.paths = {"", materials};
        s.wallBook.entries[1].pathIndex = 1;
        s.wallBook.entries[2].pathIndex = 1;
        s.tapeBook.paths = {"", textures};
        s.tapeBook.entries.push_back(MakeEntry("Oak", "oak", 1));
        s.bulbBook.paths = {"", lights};
        s.bulbBook.entries.push_back(MakeEntry("Spot", "spot", 1));
        s.radiatorBook.paths = {"", infrared};
        s.radiatorBook.entries.push_back(MakeEntry("Rad1", "rad1", 1));
        s.modulatorBook.paths = {"", infrared};
        s.modulatorBook.entries.push_back(MakeEntry("Mod1", "mod1", 1));
        for (ItemId id : {1, 2}) {
            s.loudspeakers[static_cast<size_t>(id)].model = "X12";
            s.loudspeakers[static_cast<size_t>(id)].modelId = 1;
        }
        Face& f = s.faces[1];
        f.frontMaterial = "Concrete", f.frontMaterialId = 1;
        f.rearMaterial = "Zürich Holz", f.rearMaterialId = 2;
        f.frontTexture = "Oak";
        Lamp lamp = DefaultLamp(1);
        lamp.name = "Spot 1", lamp.lightSource = "Spot", lamp.lightSourceId = 1;
        s.lamps.push_back(lamp);
        IrEmitter emitter = DefaultIrEmitter(1);
        emitter.name = "Emitter 1";
        emitter.radiator = "Rad1", emitter.radiatorId = 1;
        emitter.modulator = "Mod1", emitter.modulatorId = 1;
        s.irEmitters.push_back(emitter);
        EXPECT_EQ(SaveOrvaProject(data, report, {project, "hall"}), 0);

        tmp.write("databases/Speakers/x12.spk", BaseFileBytes("hn", 1, Horn("X12")));
        tmp.write("databases/Speakers/X12.LOB", "lobes");
        tmp.write("databases/Materials/concrete.mat",
                  BaseFileBytes("wm", 1, Wall("Concrete", 0.1f)));
        tmp.write("databases/Materials/concrete.txt", "concrete notes");
        tmp.write("databases/Materials/holz.mat", BaseFileBytes("wm", 1, Wall("Holz", 0.3f)));
        tmp.write("databases/Textures/oak.tex", "oak");
        tmp.write("databases/LSources/spot.blb", "light");
        tmp.write("databases/InfraRed/rad1.irr", "radiator");
        tmp.write("databases/InfraRed/mod1.irm", "modulator");
        tmp.write("project/hall.edk", std::string("desk\0top", 8));
        tmp.write("project/hall.ini", "[Options]\r\nUnits=1\r\n");
    }
};

}  // namespace orva::testing
