import type { Marcas } from './telas/useListaFiltrada';

/** Performance marks the benchmark reads. */
export const MARCAS_ESTOQUE: Marcas = { pedido: 'estoque:pedido', dados: 'estoque:dados', lista: 'estoque:lista' };
export const MARCAS_SERVICOS: Marcas = { pedido: 'servicos:pedido', dados: 'servicos:dados', lista: 'servicos:lista' };
/** The stock dialog's statement, painted. */
export const MARCA_EXTRATO = 'estoque:extrato';
