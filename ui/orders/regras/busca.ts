import { normalizarBusca, soDigitos } from '../../core/formatacao';

interface OrdemBuscavel {
  numero: number;
  defeito_relatado: string;
  cliente: { nome: string; telefone: string | null } | null;
  aparelho: { marca: string; modelo: string; cor?: string | null; imei?: string | null } | null;
}

interface Indice {
  numero: string;
  telefone: string;
  imei: string;
  texto: string;
}

// A row object is never changed in place (a reload keeps it only when equal), so its index never goes stale.
const indices = new WeakMap<OrdemBuscavel, Indice>();

function indiceDe(ordem: OrdemBuscavel): Indice {
  let indice = indices.get(ordem);
  if (!indice) {
    const partes = [
      ordem.cliente?.nome,
      ordem.aparelho?.marca,
      ordem.aparelho?.modelo,
      ordem.aparelho?.cor,
      ordem.defeito_relatado,
    ].filter((p): p is string => typeof p === 'string' && p !== '');
    indice = {
      numero: String(ordem.numero),
      telefone: soDigitos(ordem.cliente?.telefone ?? ''),
      imei: soDigitos(ordem.aparelho?.imei ?? ''),
      texto: normalizarBusca(partes.join(' ')),
    };
    indices.set(ordem, indice);
  }
  return indice;
}

/** A search prepared once per keystroke and tried against every order. */
export interface Consulta {
  vazia: boolean;
  digitos: string;
  texto: string;
}

export function prepararConsulta(busca: string): Consulta {
  const t = busca.trim();
  return { vazia: t === '', digitos: soDigitos(t), texto: normalizarBusca(t) };
}

export function ordemCombina(ordem: OrdemBuscavel, consulta: Consulta): boolean {
  if (consulta.vazia) return true;
  const i = indiceDe(ordem);
  const d = consulta.digitos;
  if (d !== '' && (i.numero.includes(d) || i.telefone.includes(d))) return true;
  if (d.length >= 4 && i.imei.includes(d)) return true;
  return i.texto.includes(consulta.texto);
}

export function filtrarOrdens<T extends OrdemBuscavel>(ordens: readonly T[], busca: string): T[] {
  const consulta = prepararConsulta(busca);
  if (consulta.vazia) return [...ordens];
  return ordens.filter((o) => ordemCombina(o, consulta));
}

/**
 * Enter in the search box: the only order left by search and tab, else the loaded order whose
 * number is the digits typed (whatever the tab), else none.
 */
export function ordemParaAbrir<T extends { numero: number }>(
  visiveis: readonly T[],
  todas: readonly T[],
  busca: string,
): T | null {
  if (visiveis.length === 1) return visiveis[0] ?? null;
  const numero = Number(soDigitos(busca));
  if (!Number.isFinite(numero) || numero === 0) return null;
  return todas.find((o) => o.numero === numero) ?? null;
}
