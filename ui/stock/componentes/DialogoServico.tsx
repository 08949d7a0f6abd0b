import { useEffect, useId, useState } from 'react';
import { traduzirErro } from '../../core/erros';
import { idDoEnvio } from '../../core/umaVez';
import { formatarDuracao } from '../../core/formatacao';
import { criarServico, editarServico } from '../api/servicos';
import { formServico, lerTempo, registroServico, type ErrosServico, type FormServico, type ServicoLido } from '../regras/servico';
import { Alerta, Botao, Campo, Dialogo } from '../kit';

interface Props {
  alvo: 'novo' | ServicoLido;
  onFechar: () => void;
  onSalvo: () => void;
}

/** "Novo serviço" / "Editar serviço". Mounted per opening. */
export function DialogoServico({ alvo, onFechar, onSalvo }: Props) {
  const servico = alvo === 'novo' ? null : alvo;
  const [form, setForm] = useState<FormServico>(() => formServico(servico));
  const [erros, setErros] = useState<ErrosServico>({});
  const [erro, setErro] = useState<string | null>(null);
  const [salvando, setSalvando] = useState(false);
  const [idDoServico] = useState(idDoEnvio);
  const muda = (mudanca: Partial<FormServico>) => setForm((f) => ({ ...f, ...mudanca }));
  const tempo = lerTempo(form.tempo);
  const idNome = useId();
  // After the dialog's own effect has opened it: a field in a closed dialog cannot take the focus.
  useEffect(() => document.getElementById(idNome)?.focus(), [idNome]);

  async function salvar(e: React.FormEvent) {
    e.preventDefault();
    const r = registroServico(form);
    if ('erros' in r) {
      setErros(r.erros);
      return;
    }
    setErros({});
    setSalvando(true);
    try {
      if (servico) await editarServico(servico.id, r.registro);
      else await criarServico(idDoServico([form]), r.registro);
    } catch (falha) {
      setErro(traduzirErro(falha));
      setSalvando(false);
      return;
    }
    onSalvo();
  }

  return (
    <Dialogo
      aberto
      titulo={servico ? 'Editar serviço' : 'Novo serviço'}
      onFechar={onFechar}
      rodape={
        <>
          <Botao onClick={onFechar}>Cancelar</Botao>
          <Botao variante="primario" type="submit" form="form-servico" disabled={salvando}>
            {salvando ? 'Salvando…' : 'Salvar'}
          </Botao>
        </>
      }
    >
      <form id="form-servico" noValidate onSubmit={(e) => void salvar(e)} className="flex flex-col gap-3">
        {erro && <Alerta tom="erro">{erro}</Alerta>}
        <Campo id={idNome} rotulo="Nome" erro={erros.nome} value={form.nome} onChange={(e) => muda({ nome: e.target.value })} />
        <div className="grid grid-cols-2 gap-3">
          {/* Text, not number: a number field drops the comma of "89,90". */}
          <Campo
            rotulo="Preço padrão"
            inputMode="decimal"
            prefixo="R$"
            dica="Sugerido ao lançar na OS"
            erro={erros.preco}
            value={form.preco}
            onChange={(e) => muda({ preco: e.target.value })}
          />
          <Campo
            rotulo="Tempo (minutos)"
            inputMode="decimal"
            dica={tempo !== null ? formatarDuracao(tempo) : 'Opcional'}
            erro={erros.tempo}
            value={form.tempo}
            onChange={(e) => muda({ tempo: e.target.value })}
          />
        </div>
        <p className="rounded-md bg-superficie-alta px-3 py-2 text-xs text-texto-fraco">
          O preço aqui é só a sugestão do catálogo. O valor que vale é o que for lançado na OS — mudar o catálogo não mexe em
          ordem já aberta.
        </p>
      </form>
    </Dialogo>
  );
}
