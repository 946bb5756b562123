#include "navigator/catalogue.h"

namespace orva {

std::int32_t LeafOfKind(int kind, int group) {
    if (group == 90) {
        switch (kind) {
            case 1:
                return 100;
            case 2:
                return 101;
            case 3:
                return 102;
            case 4:
                return 103;
            case 7:
                return 92;
            case 8:
                return 93;
            case 9:
                return 94;
            case 10:
                return 95;
            case 11:
                return 96;
            case 12:
                return 97;
            case 14:
                return 98;
            case 15:
                return 105;
            case 16:
                return 104;
            case 17:
                return 99;
            default:
                return 0;
        }
    }
    if (group == 160 || group == 170 || group == 180) {
        switch (kind) {
            case 10:
                return group + 1;
            case 12:
                return group + 2;
            case 14:
                return group + 3;
            case 17:
                return group + 4;
            default:
                return 0;
        }
    }
    return 0;
}

int KindOfLeaf(std::int32_t id) {
    for (int group : {90, 160, 170, 180})
        for (int kind = 1; kind <= 17; ++kind)
            if (LeafOfKind(kind, group) == id && id != 0) return kind;
    return 0;
}

}  // namespace orva
