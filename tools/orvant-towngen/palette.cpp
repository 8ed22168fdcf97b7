/*
 * Turns a surface's role and the town's edition into a material name and a texture file. The
 * lookups all go through table(), which holds one list per edition, and an entry's place in its
 * list is its Role value. The enum and both lists must therefore keep the same order and length,
 * or surfaces take on each other's materials.
 */
#include "palette.h"

#include <algorithm>

namespace towngen {
namespace {

const std::vector<MaterialRecipe>& table(TownEdition edition) {
    // The names carry the words the viewer recognises: "AguaOrvant" water, "Vidro" glass,
    // "Grade" alpha-tested grates, "Reboco" plaster, "Telha" roof tiles, "banco" benches,
    // "skydome" the unlit sky, "Ferro"/"Cinza"/"TerrenoVerde"/"TerrenoAreia" the matte kinds.
    static const std::vector<MaterialRecipe> old = {
        {"TerrenoVerde", "relva.jpg"},
        {"TerrenoAreia", "areia.jpg"},
        {"CalcadaPedra", "calcada.jpg"},
        {"PedraCais", "pedra.jpg"},
        {"RebocoBranco", "reboco.jpg"},
        {"RebocoOcre", "reboco_ocre.jpg"},
        {"TelhaBarro", "telha.jpg"},
        {"VidroJanela", "vidro.jpg"},
        {"GradeFerro", "grade.png"},
        {"MadeiraPorta", "madeira.jpg"},
        {"bancoPedra", "banco.jpg"},
        {"AguaOrvantRio", "agua.jpg"},
        {"skydomeCeu", "ceu.jpg"},
        {"MarcaCheia", "marca.jpg"},
        {"PonteCandeeirosFerro", "ferro.jpg"},
        {"MuroCinza", "betao.jpg"},
    };
    static const std::vector<MaterialRecipe> modern = {
        {"TerrenoVerde", "relva.jpg"},   {"TerrenoAreia", "areia.jpg"},
        {"AsfaltoRua", "asfalto.jpg"},   {"PedraCais", "pedra.jpg"},
        {"RebocoBranco", "reboco.jpg"},  {"RebocoOcre", "reboco_ocre.jpg"},
        {"TelhaBarro", "telha.jpg"},     {"VidroFachada", "vidro.jpg"},
        {"GradeFerro", "grade.png"},     {"MadeiraPorta", "madeira.jpg"},
        {"bancoFerro", "banco.jpg"},     {"AguaOrvantRio", "agua.jpg"},
        {"skydomeCeu", "ceu.jpg"},       {"MarcaCheia", "marca.jpg"},
        {"FerroCandeeiro", "ferro.jpg"}, {"BetaoCinza", "betao.jpg"},
    };
    return edition == TownEdition::XIV ? old : modern;
}

}  // namespace

// The reference points into a static list and stays valid until the program ends. Role::Count is a
// length and not a surface: it would index one past the last entry.
const MaterialRecipe& materialFor(TownEdition edition, Role role) {
    return table(edition)[static_cast<std::size_t>(role)];
}

std::vector<MaterialRecipe> allMaterials(TownEdition edition) {
    return table(edition);
}

// A linear search keeps the first-seen order. Edition XIV gives sixteen names and XXI adds only
// asfalto.jpg, so the result holds seventeen.
std::vector<std::string> allTextureNames() {
    std::vector<std::string> names;
    for (TownEdition e : {TownEdition::XIV, TownEdition::XXI})
        for (const MaterialRecipe& m : table(e))
            if (std::find(names.begin(), names.end(), m.texture) == names.end())
                names.push_back(m.texture);
    return names;
}

}  // namespace towngen
