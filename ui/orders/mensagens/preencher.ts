import { formatarMoeda } from '../../core/formatacao';
import { linhaAparelho } from '../regras/exibicao';
import type { Dinheiro } from '../tipos';

export interface ValoresMensagem {
  cliente: string;
  aparelho: string;
  numero: string;
  valor: string;
  garantia: string;
  link: string | null;
  loja: string;
}

// split/join rather than replaceAll with a string: a name holding "$&" must come out as typed.
function trocar(texto: string, marcador: string, valor: string): string {
  return texto.split(marcador).join(valor);
}

export function preencherMensagem(modelo: string, v: ValoresMensagem): string {
  let texto = modelo;
  texto = trocar(texto, '{cliente}', v.cliente);
  texto = trocar(texto, '{aparelho}', v.aparelho);
  texto = trocar(texto, '{numero}', v.numero);
  texto = trocar(texto, '{valor}', v.valor);
  texto = trocar(texto, '{garantia}', v.garantia);
  texto = trocar(texto, '{loja}', v.loja);
  if (v.link) return trocar(texto, '{link}', v.link);
  return texto
    .replace(/\s*\{link\}\s*/g, ' ')
    .replace(/\s+([.,!?])/g, '$1')
    .trim();
}

interface OrdemParaMensagem {
  numero: number;
  valor_total: Dinheiro;
  garantia_dias: number;
  cliente: { nome: string } | null;
  aparelho: { marca: string; modelo: string } | null;
}

/** The placeholder values of one order. */
export function valoresDaOrdem(
  ordem: OrdemParaMensagem,
  link: string | null,
  loja: string | null | undefined,
): ValoresMensagem {
  return {
    cliente: ordem.cliente?.nome ?? '',
    aparelho: linhaAparelho(ordem.aparelho) ?? 'aparelho',
    numero: String(ordem.numero),
    valor: formatarMoeda(ordem.valor_total),
    garantia: String(ordem.garantia_dias),
    link,
    loja: loja ?? '',
  };
}
