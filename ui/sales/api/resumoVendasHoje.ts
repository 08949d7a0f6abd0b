import { backend } from '../../core/backend';
import { lerEmPaginas } from '../../core/paginas';
import { periodoDoResumo } from '../../core/periodos';
import { resumirVendas, type ResumoVendas } from '../regras/resumo';

/** Today's sales that count, from local midnight on. */
export async function resumoVendasHoje(): Promise<ResumoVendas> {
  const { de } = periodoDoResumo('hoje');
  const linhas = await lerEmPaginas((inicio, fim) =>
    backend
      .from('vendas')
      .select('id, total, pago')
      .gte('criado_em', de.toISOString())
      .is('cancelada_em', null)
      .order('id')
      .range(inicio, fim),
  );
  return resumirVendas(linhas);
}
