/** Paper of a print, in millimetres; `altura` null is a roll, cut where the text ends. */
export interface Papel {
  largura: number;
  altura: number | null;
  topo: number;
  direita: number;
  baixo: number;
  esquerda: number;
}

const NOMEADOS: Record<string, [number, number]> = {
  a3: [297, 420],
  a4: [210, 297],
  a5: [148, 210],
  letter: [215.9, 279.4],
  legal: [215.9, 355.6],
};

const MM_POR: Record<string, number> = { mm: 1, cm: 10, in: 25.4, pt: 25.4 / 72, pc: 25.4 / 6, px: 25.4 / 96, q: 0.25 };

/** A CSS length in millimetres; null for anything else ("auto", percentages, garbage). */
export function emMilimetros(texto: string): number | null {
  const m = /^(-?\d*\.?\d+)([a-z]*)$/i.exec(texto.trim());
  if (!m) return null;
  const n = Number(m[1]);
  if (n === 0 && m[2] === '') return 0;
  const fator = MM_POR[m[2]!.toLowerCase()];
  return fator === undefined ? null : n * fator;
}

function margens(texto: string): [number, number, number, number] {
  const v = texto.trim().split(/\s+/).filter(Boolean).map(emMilimetros);
  if (v.length === 0 || v.length > 4 || v.some((x) => x === null || x < 0)) return [0, 0, 0, 0];
  const [t, d, b, e] = v as number[];
  return [t!, d ?? t!, b ?? t!, e ?? d ?? t!];
}

/**
 * The paper a document's page rule asks for, from its `size` and `margin` values. CSS has no automatic
 * page height, so a width alone ("72mm", which CSS reads as a square) is taken as a roll. Null when
 * there is no usable size: the printer's own paper is kept.
 */
export function lerPapel(tamanho: string, margem: string): Papel | null {
  const partes = tamanho.trim().toLowerCase().split(/\s+/).filter(Boolean);
  const deitado = partes.includes('landscape');
  const resto = partes.filter((p) => p !== 'portrait' && p !== 'landscape');
  let largura: number | null;
  let altura: number | null;
  if (resto.length === 1 && NOMEADOS[resto[0]!]) {
    [largura, altura] = NOMEADOS[resto[0]!]!;
  } else if (resto.length === 1) {
    largura = emMilimetros(resto[0]!);
    altura = null;
  } else if (resto.length === 2) {
    largura = emMilimetros(resto[0]!);
    altura = emMilimetros(resto[1]!);
    if (altura === null || altura <= 0) return null;
  } else {
    return null;
  }
  if (largura === null || largura <= 0) return null;
  if (deitado && altura !== null) [largura, altura] = [altura, largura];
  const [topo, direita, baixo, esquerda] = margens(margem);
  return { largura, altura, topo, direita, baixo, esquerda };
}
