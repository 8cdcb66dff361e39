#include "render/Rasterizer.h"

// Bodies follow; these empty ones let callers link meanwhile.
void sge_TexturedTrigon(SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16, SDL_Surface*,
                        Sint16, Sint16, Sint16, Sint16, Sint16, Sint16) {}
void sge_FadedTexturedTrigon(SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16,
                             SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16, Sint32,
                             Sint32, Sint32) {}
void sge_PreCalcFadedTexturedTrigon(SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16,
                                    SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16,
                                    Uint16, Uint16, Uint16, const ShadingTable*) {}
void sge_FadedTexturedTrigonColorKeys(SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16,
                                      SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16,
                                      Sint32, Sint32, Sint32, const Uint32*, int) {}
void sge_PreCalcFadedTexturedTrigonColorKeys(SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Sint16,
                                             Sint16, SDL_Surface*, Sint16, Sint16, Sint16, Sint16,
                                             Sint16, Sint16, Uint16, Uint16, Uint16,
                                             const ShadingTable*, const Uint32*, int) {}
void sge_TexturedRect(SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16,
                      SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16,
                      Sint16) {}
void sge_FadedTexturedRect(SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16,
                           Sint16, SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16,
                           Sint16, Sint16, Sint32, Sint32) {}
void sge_PreCalcFadedTexturedRect(SDL_Surface*, Sint16, Sint16, Sint16, Sint16, Sint16, Sint16,
                                  Sint16, Sint16, SDL_Surface*, Sint16, Sint16, Sint16, Sint16,
                                  Sint16, Sint16, Sint16, Sint16, Uint16, Uint16,
                                  const ShadingTable*) {}
void sge_TexturedLine(SDL_Surface*, Sint16, Sint16, Sint16, SDL_Surface*, Sint16, Sint16, Sint16,
                      Sint16) {}
void sge_FadedTexturedLine(SDL_Surface*, Sint16, Sint16, Sint16, SDL_Surface*, Sint16, Sint16,
                           Sint16, Sint16, Sint32, Sint32) {}
void sge_UpdateRect(SDL_Surface*, Sint16, Sint16, Uint16, Uint16) {}
